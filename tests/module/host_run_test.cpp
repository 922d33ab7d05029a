// etiquetas-host run, as a person or ./run demo starts it, on a demo database in a
// directory: without a display it saves each window it reaches and ends by itself.
#include "db/Connection.h"
#include "host/HostInit.h"
#include "host/HostSql.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kSenha = QStringLiteral("senha-do-operador");

class HostRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        banco = pasta.filePath(QStringLiteral("banco"));
        telas = pasta.filePath(QStringLiteral("telas"));
        etq::host::InitOptions init;
        init.directory = banco;
        init.demo = true;
        init.passwords = {kSenha, QStringLiteral("senha-do-supervisor")};
        etq::host::initDatabase(init);
    }

    // Runs the host with the password on its standard input; false when it did not end.
    bool roda(const QString& senha, const QStringList& extras = {})
    {
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        host.setProcessEnvironment(env);
        host.start(QStringLiteral(ETQ_HOST_PROGRAM),
                   QStringList{QStringLiteral("run"), QStringLiteral("--db"), banco, QStringLiteral("--user"),
                               QStringLiteral("operador"), QStringLiteral("--password-stdin"),
                               QStringLiteral("--screens"), telas}
                       + extras);
        if (!host.waitForStarted())
            return false;
        host.write((senha + QLatin1Char('\n')).toUtf8());
        host.closeWriteChannel();
        const bool terminou = host.waitForFinished(180000);
        saida = QString::fromLocal8Bit(host.readAllStandardOutput());
        erros = QString::fromLocal8Bit(host.readAllStandardError());
        codigo = host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
        return terminou;
    }

    QStringList imagens() const
    {
        return QDir(telas).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir pasta;
    QString banco;
    QString telas;
    QString saida;
    QString erros;
    int codigo = -1;
};

TEST_F(HostRunTest, WithoutADisplayTheOperatorLogsInReachesTheStationAndTheRunEnds)
{
    for (const QStringList& modo : {QStringList{}, QStringList{QStringLiteral("--modeless")}}) {
        SCOPED_TRACE(modo.join(QLatin1Char(' ')).toStdString());
        QDir(telas).removeRecursively();
        ASSERT_TRUE(roda(kSenha, modo)) << saida.toStdString() << erros.toStdString();
        EXPECT_EQ(codigo, 0) << erros.toStdString();
        // The login, its lines, then the station the demo operator reached and the station
        // after production started. No scale nor reader is there in this run: their
        // warnings are saved between.
        const QStringList salvas = imagens();
        const QString todas = salvas.join(QLatin1Char(' '));
        ASSERT_GE(salvas.size(), 4) << todas.toStdString();
        EXPECT_EQ(salvas.mid(0, 2), (QStringList{QStringLiteral("01-F_ImpressaoEtiquetasLogin.png"),
                                                 QStringLiteral("02-F_ImpressaoEtiquetasLogin-linhas.png")}));
        EXPECT_TRUE(todas.contains(QLatin1String("-F_ImpressaoEtiquetas.png"))) << todas.toStdString();
        EXPECT_TRUE(salvas.last().endsWith(QLatin1String("-F_ImpressaoEtiquetas-peso.png"))) << todas.toStdString();
        EXPECT_TRUE(saida.contains(QDir(telas).absoluteFilePath(QStringLiteral("01-F_ImpressaoEtiquetasLogin.png"))))
            << saida.toStdString();
        EXPECT_FALSE(saida.contains(kSenha) || erros.contains(kSenha));
    }
    // The module took the session rows the host wrote: none is left of any session.
    auto conexao = etq::db::Connection::openEmbedded(banco, QStringLiteral("OPERADOR"), kSenha);
    EXPECT_EQ(etq::host::scalar(*conexao, QStringLiteral("SELECT COUNT(*) FROM ORBIS.ORBIS_SESSION_LINHAS")).toInt(), 0);
}

TEST_F(HostRunTest, AWrongPasswordEndsTheRunBeforeTheModule)
{
    ASSERT_TRUE(roda(QStringLiteral("outra-senha")));
    EXPECT_EQ(codigo, 1);
    EXPECT_TRUE(erros.contains(QStringLiteral("ORA-01017"))) << erros.toStdString();
    EXPECT_FALSE(erros.contains(QStringLiteral("outra-senha")));
    EXPECT_TRUE(imagens().isEmpty());
}

} // namespace
