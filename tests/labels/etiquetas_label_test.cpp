// etiquetas-label as support staff run it: on a demo database made by etiquetas-host,
// the password on standard input, the label on standard output or in a file.
#include "db/Connection.h"
#include "db/DbError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString programa(const char* nome)
{
    // Programs are found under the build-configured ETQ_PROGRAM_DIR, not on the PATH.
    return QDir(QStringLiteral(ETQ_PROGRAM_DIR)).filePath(QLatin1String(nome));
}

QByteArray esperado(const char* nome)
{
    QFile f(QDir(QStringLiteral(ETQ_LABELS_EXPECTED_DIR)).filePath(QLatin1String(nome)));
    // A missing expected file fails the test but still returns an empty array, so the later byte
    // comparison fails too.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

struct Saida {
    // A code of -1 means the program did not start, did not finish in time or did not exit
    // normally.
    int codigo = -1;
    QByteArray saida;
    QString erros;
};

// ETIQUETAS_SQL_PASSWORD is removed so the password can only come from standard input or the
// command line. The two demo passwords are set so that "init --demo" creates users with known
// passwords.
Saida executa(const char* nome, const QStringList& args, const QByteArray& entrada = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ETIQUETAS_SQL_PASSWORD"));
    env.insert(QStringLiteral("ETQ_DEMO_SENHA_OPERADOR"), QStringLiteral("senha-op"));
    env.insert(QStringLiteral("ETQ_DEMO_SENHA_SUPERVISOR"), QStringLiteral("senha-sup"));
    p.setProcessEnvironment(env);
    p.start(programa(nome), args);
    // If the program does not start within 30 seconds, the default result with code -1 is
    // returned.
    if (!p.waitForStarted(30000))
        return {};
    p.write(entrada);
    // The write channel is closed after the input so a program that reads standard input to its
    // end does not wait forever.
    p.closeWriteChannel();
    // A run longer than 120 seconds, or a crash, also gives the -1 result, so a hung program fails
    // the test instead of blocking it.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

// Each test gets a fresh demo database in its own temporary directory. Box 000000001 is added for
// item 1, with weight 12.345, tare 0.53, quantity 3 and fixed production, print and expiry dates,
// so the rendered labels are reproducible.
class EtiquetasLabel : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = tmp.filePath(QStringLiteral("db"));
        const Saida init = executa("etiquetas-host", {QStringLiteral("init"), base, QStringLiteral("--demo")});
        ASSERT_EQ(init.codigo, 0) << init.erros.toStdString();
        // The operator login works because executa set its demo password before "init" ran.
        auto c = etq::db::Connection::openEmbedded(base, QStringLiteral("operador"), QStringLiteral("senha-op"));
        // The insert copies the item's product sequence, order and line from the demo data, so the
        // box matches item 1 exactly.
        c->execute(QStringLiteral(
            "INSERT INTO ORBIS_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, ID_TABELA_PCP,"
            " ID_ITEM_TABELA_PCP, ID_LINHA_PRODUCAO, PESO, TARA_TOTAL, QUANTIDADE, DATA_PRODUCAO, DATA_IMPRESSA,"
            " DATA_VALIDADE, PRODUCAO) "
            "SELECT 1, '000000001', I.SEQUENCIAL_PRODUTO, I.ID_TABELA_PCP, I.ID_ITEM_TABELA_PCP, T.ID_LINHA_PRODUCAO,"
            " 12.345, 0.53, 3, TO_DATE('15/12/2026', 'DD/MM/YYYY'), TO_DATE('15/12/2026 06:40', 'DD/MM/YYYY HH24:MI'),"
            " TO_DATE('13/02/2027', 'DD/MM/YYYY'), 1"
            "  FROM ORBIS_PCP.ITEM_TABELA_PCP I JOIN ORBIS_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP"
            " WHERE I.ID_ITEM_TABELA_PCP = 1"));
    }
    QStringList render(const QStringList& mais) const
    {
        // Every render reads the operator's password from standard input; the tests pass it as
        // "senha-op\n".
        return QStringList{QStringLiteral("render"), QStringLiteral("--db"), base, QStringLiteral("--user"),
                           QStringLiteral("operador"), QStringLiteral("--password-stdin")} + mais;
    }
    int caixas() const
    {
        auto c = etq::db::Connection::openEmbedded(base, QStringLiteral("operador"), QStringLiteral("senha-op"));
        return c->execute(QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.LOTE_ENTRADA")).rows.at(0).at(0).toInt();
    }

    QTemporaryDir tmp;
    QString base;
};

} // namespace

// Three layouts render the same box and are compared byte for byte with stored files. Layout 11 is
// the classic one. With no layout given, the box's item layout is used, at resolution 1 (203 dpi);
// layout 12 is rendered at resolution 2 (300 dpi).
TEST_F(EtiquetasLabel, RenderizaCadaLayoutDaDemoParaACaixa)
{
    struct Caso {
        QStringList args;
        const char* esperado;
    };
    const Caso casos[] = {
        {{QStringLiteral("--box"), QStringLiteral("000000001"), QStringLiteral("--layout"), QStringLiteral("11")},
         "demo_classico.txt"},
        // The box's own layout (its item's ZPL layout) at the workstation's resolution.
        {{QStringLiteral("--box"), QStringLiteral("000000001"), QStringLiteral("--resolution"), QStringLiteral("1")},
         "demo_zpl_203dpi.zpl"},
        {{QStringLiteral("--box"), QStringLiteral("000000001"), QStringLiteral("--layout"), QStringLiteral("12"),
          QStringLiteral("--resolution"), QStringLiteral("2")},
         "demo_zpl_300dpi.zpl"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        const Saida s = executa("etiquetas-label", render(c.args), "senha-op\n");
        EXPECT_EQ(s.codigo, 0) << s.erros.toStdString();
        EXPECT_EQ(s.saida, esperado(c.esperado));
    }
}

// With -o the label goes to the file and matches the standard-output result. Layout 31 with
// --lines prints one line per register.
TEST_F(EtiquetasLabel, GravaEmArquivoELinhasDoClassico)
{
    const QString arquivo = tmp.filePath(QStringLiteral("etiqueta.zpl"));
    Saida s = executa("etiquetas-label", render({QStringLiteral("--box"), QStringLiteral("000000001"),
                                                 QStringLiteral("-o"), arquivo}), "senha-op\n");
    ASSERT_EQ(s.codigo, 0) << s.erros.toStdString();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), esperado("demo_zpl_203dpi.zpl"));

    s = executa("etiquetas-label", render({QStringLiteral("--box"), QStringLiteral("000000001"), QStringLiteral("--layout"),
                                           QStringLiteral("31"), QStringLiteral("--lines")}), "senha-op\n");
    ASSERT_EQ(s.codigo, 0) << s.erros.toStdString();
    const QList<QByteArray> linhas = s.saida.split('\n');
    // Nine registers, each ending in a newline, split into ten parts; the last part is empty.
    ASSERT_EQ(linhas.size(), 10);   // nine registers and the last line end
    EXPECT_EQ(linhas[0], QByteArray("^XA^CI27"));
    // The box's 12.345 is printed with a decimal comma and three places.
    EXPECT_EQ(linhas[3], QByteArray("^FO30,120^A0N,30,30^FDPESO LIQ.: 12,345    KG^FS"));
}

// Rendering by item records no box: the number is all zeros, the weight and date come from the
// options, and the only box is still the fixture's one.
TEST_F(EtiquetasLabel, ItemSemCaixaGravadaNaoDeixaNadaNoBanco)
{
    const Saida s = executa("etiquetas-label", render({QStringLiteral("--item"), QStringLiteral("1"), QStringLiteral("--weight"),
                                                       QStringLiteral("7.5"), QStringLiteral("--date"),
                                                       QStringLiteral("01/02/2027")}), "senha-op\n");
    ASSERT_EQ(s.codigo, 0) << s.erros.toStdString();
    EXPECT_TRUE(s.saida.contains("^FD000000000^FS")) << s.saida.toStdString();
    EXPECT_TRUE(s.saida.contains("PESO LIQ.: 7,500 KG")) << s.saida.toStdString();
    EXPECT_TRUE(s.saida.contains("PRODUCAO: 01/02/2027")) << s.saida.toStdString();
    EXPECT_EQ(caixas(), 1);
}

// Runtime failures exit with 1 and usage errors with 2. Every failure prints nothing on standard
// output.
TEST_F(EtiquetasLabel, ErrosComMensagemEStatus)
{
    struct Caso {
        const char* nome;
        QStringList args;
        QByteArray entrada;
        int codigo;
        const char* trecho;
    };
    // This argument list has no --password-stdin, so the password given with --password is the
    // only one offered.
    const QStringList semSenha{QStringLiteral("render"), QStringLiteral("--db"), base, QStringLiteral("--user"),
                               QStringLiteral("operador")};
    const Caso casos[] = {
        {"CaixaInexistente", render({QStringLiteral("--box"), QStringLiteral("999")}), "senha-op\n", 1,
         "a caixa 999 não existe"},
        {"LayoutInexistente", render({QStringLiteral("--box"), QStringLiteral("000000001"), QStringLiteral("--layout"),
                                      QStringLiteral("77")}), "senha-op\n", 1,
         "Verifique a existência do Layout Informado(77)!"},
        {"Resolucao600SemModelo", render({QStringLiteral("--box"), QStringLiteral("000000001"), QStringLiteral("--resolution"),
                                          QStringLiteral("3")}), "senha-op\n", 1,
         "O campo Código ZPL 600 dpi do Layout Etiqueta (12) está vazio. Por favor verifique."},
        {"SenhaErrada", render({QStringLiteral("--box"), QStringLiteral("000000001")}), "errada\n", 1, ""},
        {"SenhaNaLinhaDeComando", semSenha + QStringList{QStringLiteral("--password"), QStringLiteral("senha-op"),
                                                         QStringLiteral("--box"), QStringLiteral("000000001")},
         {}, 2, "a senha não é aceita na linha de comando"},
        {"SemCaixaNemItem", render({}), "senha-op\n", 2, "dê --box NUMERO ou --item ID"},
        {"SubcomandoDesconhecido", {QStringLiteral("imprime")}, {}, 2, "usage: etiquetas-label"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Saida s = executa("etiquetas-label", c.args, c.entrada);
        EXPECT_EQ(s.codigo, c.codigo) << s.erros.toStdString();
        // The wrong-password case expects an empty fragment, which every string contains, so only
        // its exit code is checked.
        EXPECT_TRUE(s.erros.contains(QString::fromUtf8(c.trecho))) << s.erros.toStdString();
        EXPECT_TRUE(s.saida.isEmpty());
    }
}
