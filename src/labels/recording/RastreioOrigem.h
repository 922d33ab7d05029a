#pragma once
// A traced reception item that boxes are produced from: what was received and what the
// production already made of it (BuscaRastreioOrigem).
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace etq::labels {

struct TRastreioOrigem {
    QVariant idOrdemRecebimento;
    QDateTime dataRecebimento;
    QVariant idRastreioOrigem;
    double pesoRecepcionado = 0;
    double pesoProduzido = 0;
    double saldoProduzir = 0;
    QString unidadeMedida;
};

// The item by its id; with no boxes of it yet, every value stays 0 or empty. Database
// errors reach the caller.
TRastreioOrigem BuscaRastreioOrigem(const QString& nomeBanco, const QVariant& idRastreioOrigem);

} // namespace etq::labels
