#include "host/TurnoDemo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <cstdio>

namespace etq::host {

namespace {

constexpr int kTiqueMs = 200;
// How long one step may wait (a weight to settle, a product to load, a label to print).
constexpr int kEsperaMaximaMs = 30000;
// After a confirmation the label job runs and shows its confirmation for 800 ms.
constexpr int kEsperaEtiquetaMs = 2500;

void diz(const QString& texto)
{
    std::printf("turno: %s\n", qPrintable(texto));
    std::fflush(stdout);
}

} // namespace

QVector<TurnoDemo::Passo> TurnoDemo::lerRoteiro(const QString& texto)
{
    QVector<Passo> roteiro;
    for (const QString& parte : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList p = parte.trimmed().split(QLatin1Char(':'));
        Passo passo;
        passo.codigo = p.value(0).trimmed();
        bool ok = true;
        passo.caixas = p.size() > 1 ? p.value(1).toInt(&ok) : 1;
        if (!passo.codigo.isEmpty() && ok && passo.caixas > 0)
            roteiro << passo;
    }
    return roteiro;
}

TurnoDemo::TurnoDemo(QWidget* estacao, QVector<Passo> roteiro, Salvar salvar, QObject* parent)
    : QObject(parent), estacao_(estacao), roteiro_(std::move(roteiro)), salvar_(std::move(salvar))
{
    connect(&relogio_, &QTimer::timeout, this, &TurnoDemo::tique);
}

template <class T> T* TurnoDemo::w(const char* nome) const
{
    return estacao_ ? estacao_->findChild<T*>(QLatin1String(nome)) : nullptr;
}

void TurnoDemo::inicia()
{
    ativo_ = true;
    muda(Etapa::Iniciar);
    relogio_.start(kTiqueMs);
}

void TurnoDemo::muda(Etapa etapa)
{
    etapa_ = etapa;
    decorrido_ = 0;
}

void TurnoDemo::foto(const QString& nome)
{
    if (estacao_)
        salvar_(estacao_->grab().toImage(), estacao_->objectName() + QLatin1Char('-') + nome);
}

QByteArray TurnoDemo::conteudoImpressora() const
{
    QFile impressora(qEnvironmentVariable("ETQ_DEMO_IMPRESSORA"));
    if (impressora.fileName().isEmpty() || !impressora.open(QIODevice::ReadOnly))
        return {};
    return impressora.readAll();
}

void TurnoDemo::guardaEtiqueta()
{
    // The demo printer is a file that each label overwrites: keep a copy of every label.
    const QString impressora = qEnvironmentVariable("ETQ_DEMO_IMPRESSORA");
    const QString pasta = qEnvironmentVariable("ETQ_DEMO_ETIQUETAS");
    if (impressora.isEmpty() || pasta.isEmpty() || !QFile::exists(impressora))
        return;
    QDir().mkpath(pasta);
    const QString copia = QDir(pasta).filePath(QStringLiteral("caixa-%1.txt").arg(caixasTotal_, 3, 10, QLatin1Char('0')));
    QFile::remove(copia);
    QFile::copy(impressora, copia);
}

void TurnoDemo::termina(const QString& motivo)
{
    relogio_.stop();
    diz(motivo);
    if (estacao_) {
        foto(QStringLiteral("fim"));
        estacao_->close();
    }
    ativo_ = false;
    emit terminado();
}

void TurnoDemo::tique()
{
    if (!estacao_) {
        termina(QStringLiteral("a estação fechou antes do fim do turno"));
        return;
    }
    // A message over the station is the recorder's to take; the shift waits for it.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != estacao_)
        return;
    decorrido_ += kTiqueMs;

    auto* produto = w<QLineEdit>("Edit2");
    auto* confirma = w<QAbstractButton>("BitBtn3");
    auto* descricao = w<QLabel>("Label5");
    auto* liquido = w<QLabel>("lblPesoLiq");
    if (!produto || !confirma) {
        termina(QStringLiteral("a estação não tem o campo do produto ou o botão de confirmação"));
        return;
    }

    switch (etapa_) {
    case Etapa::Iniciar:
        if (auto* producao = w<QAbstractButton>("B_Producao"); producao && producao->isEnabled()) {
            diz(QStringLiteral("início da produção (F1)"));
            producao->click();
        }
        muda(roteiro_.isEmpty() ? Etapa::Fim : Etapa::DigitarProduto);
        return;
    case Etapa::DigitarProduto: {
        if (!produto->isEnabled()) {
            if (decorrido_ > kEsperaMaximaMs)
                termina(QStringLiteral("o campo do produto não foi habilitado"));
            return;
        }
        const Passo& p = roteiro_[passo_];
        if (caixa_ == 0 && recusasSeguidas_ == 0)
            diz(QStringLiteral("produto %1 (%2 caixa(s))").arg(p.codigo).arg(p.caixas));
        // Leaving the product field is what loads the product: the station's window must
        // be the active one for its fields to get and lose the focus.
        estacao_->activateWindow();
        QApplication::setActiveWindow(estacao_);
        descricaoAnterior_ = descricao ? descricao->text() : QString();
        produto->setFocus();
        produto->setText(p.codigo);
        QKeyEvent aperta(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QKeyEvent solta(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(produto, &aperta);
        QApplication::sendEvent(produto, &solta);
        muda(Etapa::AguardarProduto);
        return;
    }
    case Etapa::AguardarProduto:
        // The product's description shows once its order and details are loaded.
        if (descricao && !descricao->text().trimmed().isEmpty() &&
            (descricao->text() != descricaoAnterior_ || decorrido_ >= 2000)) {
            if (caixa_ == 0 && recusasSeguidas_ == 0)
                foto(QStringLiteral("produto-") + roteiro_[passo_].codigo);
            muda(Etapa::AguardarPeso);
        } else if (decorrido_ > kEsperaMaximaMs) {
            termina(QStringLiteral("o produto %1 não foi carregado").arg(roteiro_[passo_].codigo));
        }
        return;
    case Etapa::AguardarPeso:
        if (confirma->isEnabled() && confirma->isVisible()) {
            diz(QStringLiteral("caixa %1: líquido %2 kg, confirmação pressionada")
                    .arg(caixasTotal_ + 1)
                    .arg(liquido ? liquido->text() : QString()));
            foto(QStringLiteral("peso-%1").arg(caixasTotal_ + 1));
            antesDaConfirmacao_ = conteudoImpressora();
            confirma->click();
            muda(Etapa::AguardarEtiqueta);
        } else if (decorrido_ > kEsperaMaximaMs) {
            termina(QStringLiteral("nenhum peso confirmável em %1 s").arg(kEsperaMaximaMs / 1000));
        }
        return;
    case Etapa::AguardarEtiqueta:
        if (decorrido_ < kEsperaEtiquetaMs)
            return;
        if (!qEnvironmentVariableIsEmpty("ETQ_DEMO_IMPRESSORA") && conteudoImpressora() == antesDaConfirmacao_) {
            // No label came out: the station refused the weighing (its message was saved).
            foto(QStringLiteral("recusa-%1").arg(caixasTotal_ + 1));
            if (++recusasSeguidas_ >= 3) {
                termina(QStringLiteral("a estação recusou a caixa %1 três vezes seguidas").arg(caixasTotal_ + 1));
                return;
            }
            diz(QStringLiteral("caixa %1: nenhuma etiqueta impressa; a caixa é pesada de novo").arg(caixasTotal_ + 1));
            muda(Etapa::DigitarProduto);
            return;
        }
        recusasSeguidas_ = 0;
        ++caixa_;
        ++caixasTotal_;
        diz(QStringLiteral("caixa %1: etiqueta impressa").arg(caixasTotal_));
        foto(QStringLiteral("caixa-%1").arg(caixasTotal_));
        guardaEtiqueta();
        // The operator names the product again for each box (a scan per box), which also
        // gives the station back its weighing after the product field got the focus.
        if (caixa_ < roteiro_[passo_].caixas) {
            muda(Etapa::DigitarProduto);
        } else if (++passo_ < roteiro_.size()) {
            caixa_ = 0;
            muda(Etapa::DigitarProduto);
        } else {
            muda(Etapa::Fim);
        }
        return;
    case Etapa::Fim:
        termina(QStringLiteral("fim do turno: %1 caixa(s) com etiqueta").arg(caixasTotal_));
        return;
    }
}

} // namespace etq::host
