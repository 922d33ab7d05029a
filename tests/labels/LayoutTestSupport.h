#pragma once
// What the layout tests share: a label job stand-in that records what rendering asked
// of it (messages, cancellations), and a host database with a private label directory
// and printer port file, so each test sees exactly what one rendering wrote.
#include "devices/ConfiguracaoInstalacao.h"
#include "labels/TEtiqueta.h"
#include "labels/layout/ImpressaoLayout.h"
#include "support/HostDb.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace etq::test {

// The label job's side of the rendering seam: every call recorded in order.
class RecordingJob : public labels::LayoutJob {
public:
    struct Mensagem {
        QString texto;
        int fonte;
        bool som;
    };
    void MostraMensagemJob(const QString& texto, int tamanhoFonte, bool somErro) override
    {
        mensagens.push_back({texto, tamanhoFonte, somErro});
        chamadas << QStringLiteral("mensagem");
    }
    void CancelaEtiqueta(const QString& motivo) override
    {
        motivos << motivo;
        chamadas << QStringLiteral("cancela");
    }
    std::vector<Mensagem> mensagens;
    QStringList motivos;
    QStringList chamadas;
};

class LayoutDbTest : public ::testing::Test {
protected:
    LayoutDbTest()
    {
        const QString ini = dir.filePath(QStringLiteral("etiquetas.ini"));
        {
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(QStringLiteral("Etiquetas/Diretorio"), labelDir());
        }
        devices::DefineArquivoConfiguracaoInstalacao(ini);
        etiqueta.numeroCaixa = QStringLiteral("000000123");
        etiqueta.portaImpressora = porta();
    }
    ~LayoutDbTest() override { devices::DefineArquivoConfiguracaoInstalacao(QString()); }

    QString labelDir() const { return dir.filePath(QStringLiteral("labels")); }
    QString porta() const { return dir.filePath(QStringLiteral("impressora.txt")); }
    QByteArray saidaImpressora() const
    {
        QFile f(porta());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool impressoraEscrita() const { return QFile::exists(porta()); }
    QStringList arquivosEtiqueta() const { return QDir(labelDir()).entryList(QDir::Files); }

    labels::LayoutOutcome imprime(bool secundario = false, const QString& banco = QStringLiteral("data_base"))
    {
        labels::LayoutPrinter printer(etiqueta, banco, job);
        return printer.ImprimeLayoutEtiqueta(secundario);
    }

    QTemporaryDir dir;
    HostDb db;
    labels::TEtiqueta etiqueta;
    RecordingJob job;
};

} // namespace etq::test
