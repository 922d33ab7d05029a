/*
 * Builds the parts-traceability group as a two-row grid of four columns. Captions sit on top and
 * bold, right-aligned value labels below, and the values start empty.
 */
#include "station/tela/PainelRastreabilidade.h"

#include <QGridLayout>
#include <QLabel>

namespace etq::station {

PainelRastreabilidade::PainelRastreabilidade(QWidget* pai) : QGroupBox(QStringLiteral("Rastreabilidade Peças"), pai)
{
    setObjectName(QStringLiteral("gbRastreabilidadePc"));
    auto* grade = new QGridLayout(this);
    // Puts a caption in row 0 and a named value label in row 1 of the given column. Only the value
    // is returned, so the caller keeps only the labels whose text changes.
    const auto valor = [&](int coluna, const QString& titulo, const char* nome) {
        grade->addWidget(new QLabel(titulo, this), 0, coluna);
        auto* rotulo = new QLabel(this);
        rotulo->setObjectName(QString::fromLatin1(nome));
        rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = rotulo->font();
        f.setBold(true);
        rotulo->setFont(f);
        grade->addWidget(rotulo, 1, coluna);
        return rotulo;
    };
    lblPecasTotais = valor(0, QStringLiteral("Peças Totais"), "lblPecasTotais");
    lblPecasProduzidas = valor(1, QStringLiteral("Produzidas"), "lblPecasProduzidas");
    lblPecasProduzidasGrupo = valor(2, QStringLiteral("Produzidas Grupo"), "lblPecasProduzidasGrupo");
    lblPecasRestante = valor(3, QStringLiteral("Restante"), "lblPecasRestante");
}

} // namespace etq::station
