/*
 * Setters for the station fields the screen follows. Each stores the new value and emits its
 * change signal only when the value differs, so writing the same value again causes no repaint. A
 * write through codigoDigitado emits nothing.
 */
#include "station/EstadoEstacao.h"

namespace etq::station {

void EstadoEstacao::definePesagemAtiva(bool ativa)
{
    if (pesagem.pesagemAtiva == ativa)
        return;
    pesagem.pesagemAtiva = ativa;
    emit pesagemAtivaAlterada(ativa);
}

void EstadoEstacao::defineOperacao(const QString& op)
{
    if (operacao.Operacao == op)
        return;
    operacao.Operacao = op;
    emit operacaoAlterada(op);
}

void EstadoEstacao::defineCodigoProduto(const QString& codigo)
{
    if (produto.codigo == codigo)
        return;
    produto.codigo = codigo;
    emit codigoProdutoAlterado(codigo);
}

void EstadoEstacao::defineDescricaoProduto(const QString& descricao)
{
    if (produto.descricao == descricao)
        return;
    produto.descricao = descricao;
    emit descricaoProdutoAlterada(descricao);
}

} // namespace etq::station
