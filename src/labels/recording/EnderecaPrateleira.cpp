/*
 * Shelves a recorded box and commits it: one statement takes the shelf position for the box's
 * kind, product and number, and a second statement commits.
 */
#include "labels/recording/EnderecaPrateleira.h"

#include "db/Query.h"
#include "labels/recording/CancelaEtiqueta.h"
#include "labels/recording/ConsultasGravacao.h"
#include "labels/recording/ValoresParametro.h"

namespace etq::labels {

bool EnderecaPrateleira(EtiquetaEmCurso& atual)
{
    const TEtiqueta& e = atual.etiqueta();
    try {
        db::Query q(atual.nomeBanco());
        q.setSql(sql::enderecaPrateleira());
        q.setText(QStringLiteral("tipo_prateleira"), e.tipoPrateleira);
        q.setFloat(QStringLiteral("sequencial_produto"), e.sequencialProduto);
        q.setText(QStringLiteral("numero_caixa"), e.numeroCaixa);
        q.execSQL();
        // The commit runs only once the shelving statement has succeeded; a failure of either one
        // goes to the handler, which cancels the box without showing any message.
        db::Query commit(atual.nomeBanco());
        commit.setSql(sql::commit());
        commit.execSQL();
        return true;
    } catch (const std::exception& erro) {
        CancelaEtiqueta(atual, QStringLiteral("01-") + textoDoErro(erro));
        return false;
    }
}

} // namespace etq::labels
