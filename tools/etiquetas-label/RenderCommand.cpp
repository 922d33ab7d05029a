// etiquetas-label render: what a layout prints for a recorded box, byte for byte as the
// label job would send it to the printer port, without printing or changing anything.
#include "ToolDatabase.h"
#include "Subcommands.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "labels/layout/CaixaGravada.h"
#include "labels/layout/ErroLayout.h"
#include "labels/layout/RenderizaEtiqueta.h"

#include <QDate>
#include <QFile>

#include <cstdio>
#include <optional>

namespace etq::labeltool {

namespace {

// The help text, printed to standard output for --help and to standard error after an argument
// error.
const char* kUso =
    "usage: etiquetas-label render --db DIR [--user U [--password-stdin]] (--box NUMBER | --item ID)\n"
    "                              [--layout ID | --secondary] [--resolution 1|2|3] [--lines] [-o FILE]\n"
    "  Renders the box's layout (its order item's, else its material's; --secondary its second\n"
    "  label; --layout any layout) and writes what the printer port would receive, to standard\n"
    "  output or FILE. --lines writes a classic label one register per line (the label file).\n"
    "  --item renders a box of that order item that is not recorded: a sample box is written\n"
    "  inside a transaction that is rolled back, the database keeps nothing of it; --weight KG\n"
    "  (10.000), --pieces N (1) and --date DD/MM/YYYY (today) describe it.\n"
    "  --resolution picks a ZPL template (1 = 203, 2 = 300, 3 = 600 dpi; default: this\n"
    "  workstation's printer). The password: --password-stdin, ETIQUETAS_SQL_PASSWORD, or the terminal.\n";

void erro(const QString& texto)
{
    std::fprintf(stderr, "etiquetas-label: %s\n", texto.toLocal8Bit().constData());
}

// A box of an order item written only for rendering: the transaction it is written in is
// rolled back when this ends, whatever happened in between.
class CaixaExemplo {
public:
    // The box number given to the sample box, later used to look it up like a recorded one.
    static constexpr const char* kNumero = "000000000";

    // The transaction starts before the insert so that the rollback in the destructor takes the
    // row away again.
    CaixaExemplo(db::Database& banco, qint64 item, double peso, int pecas, const QDate& data) : banco_(banco)
    {
        banco_.startTransaction();
        db::Query q(banco_);
        // The new row gets the highest existing id plus one (1 for an empty table) and takes
        // product, table, line and process from the item and its table. Its validity date is the
        // production date plus the item's DIAS_VALIDADE, or the same day when that is null.
        q.setSql(QStringList{
            QStringLiteral("INSERT INTO ORBIS_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO,"),
            QStringLiteral("       ID_TABELA_PCP, ID_ITEM_TABELA_PCP, ID_LINHA_PRODUCAO, ID_PROCESSO, PESO, TARA_TOTAL,"),
            QStringLiteral("       QUANTIDADE, DATA_PRODUCAO, DATA_IMPRESSA, DATA_VALIDADE, PRODUCAO, REIMPRESSAO,"),
            QStringLiteral("       REPROCESSAMENTO, SEGUNDA_VIA, CANCELADO, ESTORNO, NOME_TERMINAL)"),
            QStringLiteral("SELECT (SELECT NVL(MAX(ID_LOTE_ENTRADA), 0) + 1 FROM ORBIS_PCP.LOTE_ENTRADA), :NUMERO_CAIXA,"),
            QStringLiteral("       I.SEQUENCIAL_PRODUTO, I.ID_TABELA_PCP, I.ID_ITEM_TABELA_PCP, T.ID_LINHA_PRODUCAO,"),
            QStringLiteral("       I.ID_PROCESSO, :PESO, 0, :QUANTIDADE, :DATA, :DATA, :DATA + NVL(I.DIAS_VALIDADE, 0),"),
            QStringLiteral("       1, 0, 0, 0, 0, 0, 'EXEMPLO'"),
            QStringLiteral("  FROM ORBIS_PCP.ITEM_TABELA_PCP I"),
            QStringLiteral("  JOIN ORBIS_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP"),
            QStringLiteral(" WHERE I.ID_ITEM_TABELA_PCP = :ITEM")});
        q.setText(QStringLiteral("NUMERO_CAIXA"), QString::fromLatin1(kNumero));
        q.setFloat(QStringLiteral("PESO"), peso);
        q.setFloat(QStringLiteral("QUANTIDADE"), pecas);
        q.setDateTime(QStringLiteral("DATA"), QDateTime(data, QTime(0, 0)));
        // The item id is bound as a float, like the other numeric values.
        q.setFloat(QStringLiteral("ITEM"), double(item));
        q.execSQL();
        // No row inserted means no item matched the id.
        existe_ = q.rowsAffected() > 0;
    }
    // A destructor that threw would end the program, so a failed rollback is only reported.
    ~CaixaExemplo()
    {
        try {
            banco_.rollback();
        } catch (const std::exception& e) {
            erro(QStringLiteral("a caixa de exemplo não foi desfeita: ") + labels::textoErro(e));
        }
    }
    bool existe() const { return existe_; }

private:
    db::Database& banco_;
    bool existe_ = false;
};

} // namespace

int render(const QStringList& argumentos)
{
    // A copy, because readDatabaseOptions removes the database options from the list and leaves
    // the rest to the loop below.
    QStringList args = argumentos;
    // Help is checked before the database options, so --help works without --db.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kUso, stdout);
        return 0;
    }
    DatabaseOptions banco;
    QString mensagem;
    if (!readDatabaseOptions(args, banco, mensagem)) {
        erro(mensagem);
        std::fputs(kUso, stderr);
        return 2;
    }
    QString caixa, saida;
    std::optional<qint64> item;
    double peso = 10.0;
    int pecas = 1;
    QDate data = QDate::currentDate();
    std::optional<double> layout;
    std::optional<QString> resolucao;
    bool secundario = false, linhas = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Options that take a value are checked for one before any of them is read.
        const bool comValor = a == QLatin1String("--box") || a == QLatin1String("--layout")
            || a == QLatin1String("--resolution") || a == QLatin1String("-o") || a == QLatin1String("--item")
            || a == QLatin1String("--weight") || a == QLatin1String("--pieces") || a == QLatin1String("--date");
        if (comValor && i + 1 >= args.size()) {
            erro(a + QStringLiteral(" precisa de um valor"));
            return 2;
        }
        if (a == QLatin1String("--box"))
            caixa = args[++i];
        else if (a == QLatin1String("--layout")) {
            bool ok = false;
            layout = args[++i].toDouble(&ok);
            if (!ok) {
                erro(QStringLiteral("--layout precisa de um número"));
                return 2;
            }
        } else if (a == QLatin1String("--item") || a == QLatin1String("--weight") || a == QLatin1String("--pieces")) {
            bool ok = false;
            // Item, weight and pieces share the numeric check; item and pieces are then truncated,
            // so --pieces 2.7 becomes 2.
            const double v = args[++i].toDouble(&ok);
            if (!ok || v < 0) {
                erro(a + QStringLiteral(" precisa de um número"));
                return 2;
            }
            if (a == QLatin1String("--item"))
                item = qint64(v);
            else if (a == QLatin1String("--weight"))
                peso = v;
            else
                pecas = int(v);
        } else if (a == QLatin1String("--date")) {
            data = QDate::fromString(args[++i], QStringLiteral("dd/MM/yyyy"));
            if (!data.isValid()) {
                erro(QStringLiteral("--date precisa de uma data DD/MM/AAAA"));
                return 2;
            }
        } else if (a == QLatin1String("--resolution"))
            resolucao = args[++i];
        else if (a == QLatin1String("-o"))
            saida = args[++i];
        else if (a == QLatin1String("--secondary"))
            secundario = true;
        else if (a == QLatin1String("--lines"))
            linhas = true;
        else {
            erro(QStringLiteral("opção desconhecida: ") + a);
            std::fputs(kUso, stderr);
            return 2;
        }
    }
    // Exactly one of --box and --item is accepted; both or neither is an argument error.
    if (caixa.isEmpty() == !item.has_value()) {
        erro(QStringLiteral("dê --box NUMERO ou --item ID"));
        return 2;
    }

    // Any exception from opening the database, inserting the sample, looking up or rendering
    // becomes its message and exit status 1.
    try {
        ToolDatabase aberto(banco);
        const QString alias = aberto.database().name();
        // Declared after aberto, so it is destroyed first and its rollback runs while the
        // connection is still open, on every return below as well.
        std::optional<CaixaExemplo> exemplo;
        if (item) {
            exemplo.emplace(aberto.database(), *item, peso, pecas, data);
            if (!exemplo->existe()) {
                erro(QStringLiteral("o item %1 não existe").arg(*item));
                return 1;
            }
            // From here on the sample box is looked up by its fixed number, exactly as a recorded
            // box would be.
            caixa = QString::fromLatin1(CaixaExemplo::kNumero);
        }
        const std::optional<labels::TEtiqueta> etiqueta = labels::EtiquetaDaCaixa(alias, caixa);
        if (!etiqueta) {
            erro(QStringLiteral("a caixa %1 não existe").arg(caixa));
            return 1;
        }
        // An explicit --layout wins over --secondary; otherwise the box's secondary or main layout
        // id is used.
        const double id = layout ? *layout
            : secundario ? etiqueta->idLayoutImpressaoSecundaria : etiqueta->idLayoutImpressao;
        // Ids below 1 after truncation, such as 0 or 0.5, mean the box has no such layout.
        if (qint64(id) < 1) {
            erro(QStringLiteral("a caixa %1 não tem layout %2").arg(caixa, secundario ? QStringLiteral("secundário")
                                                                                     : QStringLiteral("de etiqueta")));
            return 1;
        }
        const labels::EtiquetaRenderizada r = labels::RenderizaEtiqueta(*etiqueta, alias, id, resolucao);
        QByteArray bytes;
        // --lines applies only to a classic label, one that is neither ZPL nor unicode; for the
        // others it is ignored and the sends are joined as the port would get them.
        if (linhas && !r.zpl && !r.unicode) {
            for (const QString& l : r.linhas)
                bytes += l.toUtf8() + "\n";
        } else {
            for (const QByteArray& envio : r.envios)
                bytes += envio;
        }
        // Tags left without a value are warnings only; the output is still written and the status
        // stays 0.
        for (const QString& tag : r.tagsRestantes)
            erro(QStringLiteral("aviso: o layout %1 deixa a tag %2 sem valor").arg(QString::number(qint64(id)), tag));
        if (saida.isEmpty()) {
            // Written raw with fwrite so that bytes of any value, NUL included, reach standard
            // output unchanged.
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
            std::fflush(stdout);
        } else {
            QFile f(saida);
            // A file that cannot be opened, or that takes fewer bytes than given, is a failure
            // with status 1.
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
                erro(QStringLiteral("não foi possível gravar %1: %2").arg(saida, f.errorString()));
                return 1;
            }
        }
        return 0;
    } catch (const std::exception& e) {
        erro(labels::textoErro(e));
        return 1;
    }
}

} // namespace etq::labeltool
