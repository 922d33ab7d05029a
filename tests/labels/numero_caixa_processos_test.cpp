// Two stations (two processes) on one file database draw box numbers at the same time:
// no number is ever given twice, and none is lost to an error.
#include "db/Connection.h"
#include "host/HostSql.h"
#include "host/Schema.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace etq;

TEST(NumeroCaixaEntreProcessos, DuasEstacoesNuncaRecebemOMesmoNumero)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString banco = dir.filePath(QStringLiteral("banco"));
    {
        // Only creating makes a database; opening needs one that exists.
        auto c = db::Connection::createEmbedded(banco);
        host::createSchema(*c);
        host::insertRow(*c, QStringLiteral("ORBIS_FIS.EMPRESA"),
                        {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", QStringLiteral("Empresa 1")}, {"SIF", QStringLiteral("1")}});
        host::insertRow(*c, QStringLiteral("ORBIS_PCP.PARAMETRO_NUMERO_ETIQUETA"),
                        {{"ID_PARAMETRO_NUMERO_ETIQUETA", 1}, {"CODIGO_EMPRESA", 1},
                         {"FORMATO_NUMERO_CAIXA", QStringLiteral("000000000")}, {"IMPRIME_EMPRESA", 1}});
        host::insertRow(*c, QStringLiteral("ORBIS_PCP.LINHA_PRODUCAO"),
                        {{"ID_LINHA_PRODUCAO", 5}, {"CODIGO_EMPRESA", 1}, {"ATIVA", 1},
                         {"TIPO_PROCESSO", QStringLiteral("D")}, {"CODIGO_FABRICA", QStringLiteral("12")}});
    }
    const QString worker = qEnvironmentVariable("ETQ_BUILD_DIR") + QStringLiteral("/tests/numero_caixa_worker");
    ASSERT_TRUE(QFileInfo::exists(worker)) << worker.toStdString();

    const int porEstacao = 250;
    QProcess a, b;
    for (QProcess* p : {&a, &b})
        p->start(worker, {banco, QStringLiteral("5"), QString::number(porEstacao)});
    QStringList numeros;
    for (QProcess* p : {&a, &b}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        numeros += QString::fromLatin1(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    ASSERT_EQ(numeros.size(), 2 * porEstacao);
    QSet<QString> unicos;
    for (const QString& n : numeros) {
        EXPECT_EQ(n.size(), 12) << n.toStdString();   // nine digits and the factory code
        EXPECT_TRUE(n.endsWith(QStringLiteral("012"))) << n.toStdString();
        unicos.insert(n);
    }
    EXPECT_EQ(unicos.size(), 2 * porEstacao);
}
