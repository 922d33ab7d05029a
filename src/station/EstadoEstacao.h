#pragma once
// Every field of the production station, in one object that the workflows and the scale
// binding read and write and the widgets only show. Fields are grouped by the workflow
// that owns them (estado/*.h). A field the screen must follow at once is changed through
// its setter, which emits the signal the screen listens to; the others are plain fields.
#include "station/estado/EstadoDispositivos.h"
#include "station/estado/EstadoLinha.h"
#include "station/estado/EstadoLotes.h"
#include "station/estado/EstadoOperacao.h"
#include "station/estado/EstadoPesagem.h"
#include "station/estado/EstadoProduto.h"

#include <QObject>

namespace etq::station {

class EstadoEstacao : public QObject {
    Q_OBJECT
public:
    explicit EstadoEstacao(QObject* parent = nullptr) : QObject(parent) {}

    EstadoOperacao operacao;
    EstadoLinha linha;
    EstadoProduto produto;
    EstadoPesagem pesagem;
    EstadoDispositivos dispositivos;
    EstadoLotes lotes;
    EstadoPreEtiqueta preEtiqueta;

    // --- Fields the screen follows.
    void definePesagemAtiva(bool ativa);
    void defineOperacao(const QString& operacao);
    // What the product box (Edit2) and the product description (Label5) show.
    void defineCodigoProduto(const QString& codigo);
    void defineDescricaoProduto(const QString& descricao);
    // The product box as the operator types it: no signal back to the box.
    void codigoDigitado(const QString& codigo) { produto.codigo = codigo; }

signals:
    void pesagemAtivaAlterada(bool ativa);
    void operacaoAlterada(const QString& operacao);
    void codigoProdutoAlterado(const QString& codigo);
    void descricaoProdutoAlterada(const QString& descricao);
};

} // namespace etq::station
