/*
 * Prints one box's label from its primary or secondary layout. The layout header decides the path.
 * The ZPL path builds its parameters and hands everything to ImprimeEtiquetaZPL. The classic path
 * renders registers and fields, then either sends Unicode text straight to the port or writes a
 * temporary label file that ImprimePorta sends. Problems reach the operator through
 * LayoutJob::MostraMensagemJob, and a label that fails in rendering or at the port has its box
 * cancelled through LayoutJob::CancelaEtiqueta with a coded motive. On the classic path the
 * layout's use is recorded whatever the rendering's result, and the temporary file is removed when
 * the call returns.
 */
#include "labels/layout/ImpressaoLayout.h"

#include "devices/SaidaImpressora.h"
#include "labels/layout/ArquivoEtiqueta.h"
#include "labels/layout/ErroLayout.h"
#include "labels/layout/EtiquetaZPL.h"
#include "labels/layout/LayoutClassico.h"
#include "labels/layout/ParametrosEtiqueta.h"
#include "labels/layout/ValoresTexto.h"
#include "session/Abort.h"
#include "session/Lookups.h"

#include <QDebug>
#include <QFile>

#include <optional>

namespace etq::labels {

namespace {

// The printer output reports its problems through the job's message.
class MensagensDoJob : public devices::MensagemImpressao {
public:
    // Holds the job by reference. The adapter only lives for the ImprimePorta call below, while
    // the job outlives it.
    explicit MensagensDoJob(LayoutJob& job) : job_(job) {}
    void mostraMensagemImpressao(const QString& texto, int tamanhoFonte, bool somErro) override
    {
        job_.MostraMensagemJob(texto, tamanhoFonte, somErro);
    }

private:
    LayoutJob& job_;
};

// Writes the whole label file or throws ErroLayout with the file name and Qt's error text. A short
// write or a failed flush counts as a failure, so arquivoCompleto is never set for a file only
// partly on disk.
void gravaArquivo(const QString& nome, const QByteArray& conteudo)
{
    QFile arquivo(nome);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(conteudo) != conteudo.size()
        || !arquivo.flush())
        throw ErroLayout(QStringLiteral("Problemas ao gravar o arquivo de etiqueta \"%1\": %2")
                             .arg(nome, arquivo.errorString()));
}

// The label file lives only while one label is printed, whatever ends the rendering
// (a cancellation that fails in the database included).
struct ArquivoTemporario {
    QString nome;
    // Removes the file only when a name was assigned and the file exists, so a label that never
    // got a name or a file leaves nothing to delete.
    ~ArquivoTemporario()
    {
        if (!nome.isEmpty() && QFile::exists(nome))
            QFile::remove(nome);
    }
};

} // namespace

LayoutPrinter::LayoutPrinter(const TEtiqueta& etiqueta, const QString& nomeBanco, LayoutJob& job)
    : etiqueta_(etiqueta), nomeBanco_(nomeBanco), job_(job)
{
}

LayoutOutcome LayoutPrinter::ImprimeLayoutEtiqueta(bool secundario)
{
    const double secundaria = etiqueta_.idLayoutImpressaoSecundaria;
    // qint64 truncates, so a secondary id of 0, a negative one or 0.5 all count as no secondary
    // layout and end here without touching the box.
    if (secundario && qint64(secundaria) < 1)
        return LayoutOutcome::NothingToPrint;
    // Past the check above, a secondary request always has an id of at least 1, so secundario
    // alone picks the secondary layout; the primary id is used otherwise.
    const double idLayout = secundario && qint64(secundaria) != 0 ? secundaria : etiqueta_.idLayoutImpressao;
    const QString id = textoNumeroGeral(idLayout);

    std::optional<CabecalhoLayout> cabecalho;
    try {
        cabecalho = leCabecalhoLayout(nomeBanco_, idLayout);
    } catch (const std::exception& e) {
        // The layout could not even be read: the box must not stay recorded without a label.
        const QString mensagem = textoErro(e);
        job_.MostraMensagemJob(mensagem, 9, true);
        // The same "03-" motive as a classic rendering error below, so both failures are cancelled
        // alike.
        job_.CancelaEtiqueta(QStringLiteral("03-") + mensagem);
        return LayoutOutcome::NotPrinted;
    }
    // A header with no row shows its message but cancels nothing: EndJob tells the job to stop and
    // keep the box.
    if (!cabecalho) {
        job_.MostraMensagemJob(QStringLiteral("Verifique a existência do Layout Informado(") + id + QStringLiteral(")!"),
                               20, true);
        return LayoutOutcome::EndJob;
    }

    if (cabecalho->novoLayout) {
        try {
            // Parameter names come from the layout's own SQL, even though ImprimeEtiquetaZPL runs
            // the fixed SQL when that is not blank. No resolution is passed, so the workstation's
            // is used.
            const TParametrosEtiquetaList parametros = MontaParametrosEtiquetaZPL(etiqueta_, cabecalho->sql);
            const bool impressa = ImprimeEtiquetaZPL(parametros, etiqueta_.portaImpressora, etiqueta_.sqlFixaImpressao,
                                                     std::nullopt, idLayout);
            return impressa ? LayoutOutcome::Printed : LayoutOutcome::NotPrinted;
        } catch (const std::exception& e) {
            // ZPL errors are only shown: nothing cancels the box here, unlike the classic path.
            job_.MostraMensagemJob(textoErro(e), 20, true);
            return LayoutOutcome::NotPrinted;
        }
    }

    // Classic layout.
    bool impressa = false;
    bool unicode = false;
    bool arquivoCompleto = false;   // the label file is written and closed: it goes to the port
    ArquivoTemporario temporario;
    // A reference to the temporary's name, so it sees the name assigned inside the try, and the
    // destructor cleans up whatever ends the call.
    const QString& arquivo = temporario.nome;
    try {
        temporario.nome = NomeArquivoEtiqueta(DiretorioEtiquetas(), etiqueta_.numeroCaixa);
        // Without a file name nothing can be printed, so the layout is not rendered.
        if (arquivo.isEmpty())
            session::abortSilently();
        if (!cabecalho->ativo) {
            job_.MostraMensagemJob(QStringLiteral("O Layout Informado(") + id
                                       + QStringLiteral(") encontra-se inativo! Por favor, verifique!"),
                                   20, true);
            session::abortSilently();
        }
        // A fixed SQL wins as soon as it has any non-blank text, and its trimmed text is what
        // runs.
        const QString fixa = etiqueta_.sqlFixaImpressao.trimmed();
        const QString sqlDados = fixa.isEmpty() ? cabecalho->sql : fixa;
        const QVector<db::Param> parametros = ParametrosLayoutClassico(etiqueta_, sqlDados);
        const std::vector<CampoLayout> campos = leCamposLayout(nomeBanco_, idLayout);
        const EtiquetaClassica etiqueta = renderizaLayoutClassico(nomeBanco_, idLayout, sqlDados, parametros, campos);
        unicode = etiqueta.unicode;
        // Unicode labels go straight to the port without a file, so arquivoCompleto stays false
        // and ImprimePorta is skipped for them.
        if (unicode) {
            try {
                devices::EnviaTextoImpressora(etiqueta.textoUnicode, etiqueta_.portaImpressora);
                impressa = true;
            } catch (const std::exception& e) {
                // The box stays recorded; the operator must still learn the label did not print.
                job_.MostraMensagemJob(textoErro(e), 20, true);
            }
        } else {
            gravaArquivo(arquivo, etiqueta.arquivo());
            arquivoCompleto = true;
            impressa = true;
        }
    } catch (const EtiquetaSemDados& e) {
        // EtiquetaSemDados is caught before std::exception, so a label without data gets the "02-"
        // motive and its own message rather than the generic layout error. Here the box is
        // cancelled before the operator sees why.
        job_.CancelaEtiqueta(QStringLiteral("02-") + e.texto());
        job_.MostraMensagemJob(e.texto(), 20, true);
    } catch (const std::exception& e) {
        // Carries the layout id, its description and the error. For example, id 12 described as
        // "Caixa" gives "...Impressão !\r12 - Caixa!\r\r" followed by the error text.
        const QString mensagem = QStringLiteral("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r") + id
            + QStringLiteral(" - ") + cabecalho->descricao + QStringLiteral("!\r\r") + textoErro(e);
        job_.MostraMensagemJob(mensagem, 9, true);
        job_.CancelaEtiqueta(QStringLiteral("03-") + mensagem);
    }

    // Runs after every classic rendering, printed or cancelled, and before the file is sent; an id
    // that truncates to 0 is not recorded.
    if (qint64(idLayout) != 0) {
        try {
            session::RegistraUsoLayout(nomeBanco_, idLayout);
        } catch (const std::exception& e) {
            // Only the layout's last-used date: the label itself is not at stake.
            qWarning().noquote() << "layout" << id << "sem registro de uso:" << textoErro(e);
        }
    }
    // Only a complete file is sent, and only after the use is recorded. A nonzero return from
    // ImprimePorta cancels the box with "04-" and makes the result NotPrinted.
    if (!unicode && arquivoCompleto) {
        MensagensDoJob mensagens(job_);
        if (devices::ImprimePorta(mensagens, arquivo, etiqueta_.portaImpressora) != 0) {
            job_.CancelaEtiqueta(QStringLiteral("04-Falha na impressão"));
            impressa = false;
        }
    }
    return impressa ? LayoutOutcome::Printed : LayoutOutcome::NotPrinted;
}

} // namespace etq::labels
