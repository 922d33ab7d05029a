/*
 * Renders one layout for a label job's box into the bytes each send would carry, taking the ZPL or
 * the classic path from the layout's header. The ZPL path builds typed parameters from the
 * layout's own SQL, renders one text per data row, gathers the tags no column filled and ends each
 * non-blank label with CR LF. The classic path runs the job's fixed SQL in place of the layout's
 * when there is one, renders the layout's fields, and keeps both the text lines and the printer
 * bytes.
 */
#include "labels/layout/RenderizaEtiqueta.h"

#include "labels/layout/ErroLayout.h"
#include "labels/layout/EtiquetaZPL.h"
#include "labels/layout/LayoutClassico.h"
#include "labels/layout/ParametrosEtiqueta.h"
#include "labels/layout/TemplateZPL.h"
#include "labels/layout/ValoresTexto.h"

namespace etq::labels {

EtiquetaRenderizada RenderizaEtiqueta(const TEtiqueta& etiqueta, const QString& nomeBanco, double idLayout,
                                      const std::optional<QString>& resolucao)
{
    // The id as it appears in error messages: a whole double such as 12.0 reads "12".
    const QString id = textoNumeroGeral(idLayout);
    const std::optional<CabecalhoLayout> cabecalho = leCabecalhoLayout(nomeBanco, idLayout);
    if (!cabecalho)
        throw ErroLayout(QStringLiteral("Verifique a existência do Layout Informado(") + id + QStringLiteral(")!"));

    EtiquetaRenderizada r;
    r.idLayout = idLayout;
    r.descricao = cabecalho->descricao;
    r.zpl = cabecalho->novoLayout;
    // Only classic layouts are checked for being inactive; a ZPL layout renders whatever its
    // active flag.
    if (r.zpl) {
        const TParametrosEtiquetaList parametros = MontaParametrosEtiquetaZPL(etiqueta, cabecalho->sql);
        for (const QString& texto : RenderizaEtiquetaZPL(parametros, etiqueta.sqlFixaImpressao, resolucao, idLayout)) {
            // Tags are collected across all rows without duplicates, in order of first appearance.
            for (const QString& tag : tagsRestantes(texto))
                if (!r.tagsRestantes.contains(tag))
                    r.tagsRestantes << tag;
            // A row whose filled text is blank adds no send, so a layout can yield fewer sends
            // than data rows.
            if (!texto.trimmed().isEmpty())
                r.envios << texto.toUtf8() + "\r\n";
        }
        return r;
    }

    if (!cabecalho->ativo)
        throw ErroLayout(QStringLiteral("O Layout Informado(") + id
                         + QStringLiteral(") encontra-se inativo! Por favor, verifique!"));
    const QString fixa = etiqueta.sqlFixaImpressao.trimmed();
    // A non-blank fixed SQL replaces the layout's SQL, and the parameters are taken from that same
    // text, so every name the run SQL uses is bound.
    const QString sqlDados = fixa.isEmpty() ? cabecalho->sql : fixa;
    const EtiquetaClassica classica =
        renderizaLayoutClassico(nomeBanco, idLayout, sqlDados, ParametrosLayoutClassico(etiqueta, sqlDados),
                                leCamposLayout(nomeBanco, idLayout));
    r.unicode = classica.unicode;
    r.linhas = classica.linhas;
    const QByteArray bytes = classica.bytesImpressora();
    // A classic label with nothing to print leaves `envios` empty instead of holding an empty
    // send.
    if (!bytes.isEmpty())
        r.envios << bytes;
    return r;
}

} // namespace etq::labels
