/*
 * Adapts the station's state and the login context to the scale's ContextoBalanca interface. Each
 * override reads one field of EstadoEstacao, from its pesagem, produto or operacao part, or one
 * answer of login::ContextoEstacao. Nothing is cached, so the scale sees current values on every
 * call. Both sources are held by reference: the adapter owns neither and must not outlive them.
 */
#pragma once
// What the scale reading asks about the station, answered from the state object and the
// login's context, never from a widget.
#include "devices/scale/ContextoBalanca.h"
#include "login/ContextoEstacao.h"
#include "station/EstadoEstacao.h"

namespace etq::station {

class ContextoBalancaEstacao : public devices::ContextoBalanca {
public:
    // The references are bound here once; temporaries passed as arguments would leave them
    // dangling.
    ContextoBalancaEstacao(const EstadoEstacao& estado, const login::ContextoEstacao& contexto)
        : estado_(estado), contexto_(contexto)
    {
    }

    bool pesagemAtiva() const override { return estado_.pesagem.pesagemAtiva; }
    QString descricaoProduto() const override { return estado_.produto.descricao; }
    QString codigoProduto() const override { return estado_.produto.codigo; }
    bool produtoAberto() const override { return estado_.produto.detalhesAbertos; }
    double limite_peso() const override { return estado_.produto.limite_peso; }
    bool validaPesoMinimoMaximo() const override { return estado_.produto.validaPesoMinimoMaximo; }
    double p_tara() const override { return estado_.pesagem.p_tara; }
    double taraAgregada() const override { return estado_.pesagem.taraAgregada; }
    double vUtilizaEmbalagemPlastica() const override { return estado_.pesagem.vUtilizaEmbalagemPlastica; }
    double taraExibida() const override { return estado_.pesagem.taraExibida; }
    bool verifica_tara() const override { return estado_.pesagem.verifica_tara; }
    bool pesagemAutomatica() const override { return estado_.pesagem.pesagemAutomatica; }
    bool pesoPadrao() const override { return estado_.pesagem.pesoPadrao; }
    QString Operacao() const override { return estado_.operacao.Operacao; }
    QString v_origem() const override { return contexto_.origem(); }
    // The stored generica value is converted with int(), whatever type the state keeps it in.
    int generica() const override { return int(estado_.pesagem.generica); }
    QString arquivo_balanca() const override { return contexto_.arquivoBalanca(); }

private:
    const EstadoEstacao& estado_;
    const login::ContextoEstacao& contexto_;
};

} // namespace etq::station
