#include "host/ScreenRecorder.h"

#include "host/TurnoDemo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace etq::host {

namespace {

// Polls a window stays visible before it is taken: its own showing work is done by then.
constexpr int kSettlePolls = 3;
constexpr int kPollMs = 200;
// Polls a window the demo operator acted on may stay up before it is closed anyway.
constexpr int kActedPolls = 75;

QString fileName(const QString& name)
{
    QString clean;
    for (QChar c : name)
        clean += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') ? c : QLatin1Char('_');
    return clean.isEmpty() ? QStringLiteral("janela") : clean;
}

} // namespace

ScreenRecorder::ScreenRecorder(const QString& directory, QObject* parent)
    : QObject(parent), directory_(directory)
{
    QDir().mkpath(directory);
    directory_.makeAbsolute();
    connect(&timer_, &QTimer::timeout, this, &ScreenRecorder::poll);
    timer_.start(kPollMs);
}

QString ScreenRecorder::save(const QImage& image, const QString& name)
{
    const QString file = directory_.filePath(QStringLiteral("%1-%2.png").arg(++counter_, 2, 10, QLatin1Char('0')).arg(fileName(name)));
    if (!image.save(file)) {
        std::fprintf(stderr, "Não foi possível salvar a tela em %s\n", qPrintable(file));
        return {};
    }
    std::printf("Tela salva em %s\n", qPrintable(file));
    std::fflush(stdout);
    saved_ << file;
    return file;
}

void ScreenRecorder::record(QWidget* window)
{
    const QString name = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                         : window->objectName();
    save(window->grab().toImage(), name);

    // The login's line list, open over the form.
    auto* lines = window->findChild<QComboBox*>(QStringLiteral("DBLookupComboBox2"));
    if (lines && lines->isVisible() && lines->count() > 0) {
        lines->showPopup();
        QWidget* popup = lines->view()->window();
        QApplication::processEvents();
        QImage picture = window->grab().toImage();
        if (popup && popup->isVisible()) {
            const QImage list = popup->grab().toImage();
            QPainter painter(&picture);
            const QPoint at = window->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0)));
            painter.drawImage(at, list);
        }
        lines->hidePopup();
        save(picture, name + QStringLiteral("-linhas"));
    }
}

bool ScreenRecorder::logIn(QWidget* window)
{
    if (password_.isEmpty() || window->objectName() != QLatin1String("F_ImpressaoEtiquetasLogin"))
        return false;
    auto* passwordBox = window->findChild<QLineEdit*>(QStringLiteral("Edit2"));
    auto* ok = window->findChild<QAbstractButton*>(QStringLiteral("B_Ok"));
    if (!passwordBox || !ok)
        return false;
    passwordBox->setText(password_);
    // Confirming opens the station modally: it runs from the event loop, not from here.
    QTimer::singleShot(0, ok, &QAbstractButton::click);
    return true;
}

bool ScreenRecorder::weigh(QWidget* window)
{
    if (password_.isEmpty() || window->objectName() != QLatin1String("F_ImpressaoEtiquetas"))
        return false;
    // With a shift to play, the station runs it and closes itself at its end.
    const auto roteiro = TurnoDemo::lerRoteiro(qEnvironmentVariable("ETQ_DEMO_TURNO"));
    if (!roteiro.isEmpty()) {
        turno_ = new TurnoDemo(window, roteiro,
                               [this](const QImage& imagem, const QString& nome) { save(imagem, nome); }, this);
        turno_->inicia();
        return true;
    }
    auto* start = window->findChild<QAbstractButton*>(QStringLiteral("B_Producao"));
    auto* gross = window->findChild<QLabel*>(QStringLiteral("lblPesoBruto"));
    if (!start || !gross || !start->isEnabled())
        return false;
    QPointer<QWidget> station(window);
    QTimer::singleShot(0, start, &QAbstractButton::click);
    // The weight shows once the scale's frames arrive; the station is saved then (or
    // after ten seconds without a weight) and closed.
    auto* wait = new QTimer(this);
    auto elapsed = std::make_shared<int>(0);
    connect(wait, &QTimer::timeout, this, [this, wait, station, gross, elapsed] {
        *elapsed += kPollMs;
        const QString text = station ? gross->text() : QString();
        const bool weighed = !text.isEmpty() && text != QLatin1String("0.000") && text != QLatin1String("0.00");
        if (station && !weighed && *elapsed < 10000)
            return;
        wait->deleteLater();
        if (!station)
            return;
        save(station->grab().toImage(), station->objectName() + QStringLiteral("-peso"));
        station->close();
    });
    wait->start(kPollMs);
    return true;
}

void ScreenRecorder::poll()
{
    // The window on top: the modal one when there is one, else any visible window.
    QWidget* top = QApplication::activeModalWidget();
    if (!top) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->isWindow() && w->windowType() != Qt::Popup) {
                top = w;
                break;
            }
        }
    }
    if (!top)
        return;
    // A window the demo operator worked on is left to finish; one still up long after
    // (a refused login) is taken and closed like any other.
    if (acted_.contains(top)) {
        if (turno_ && turno_->ativo())
            return;
        if (++lingering_[top] < kActedPolls)
            return;
        acted_.remove(top);
        lingering_.remove(top);
    }
    if (++seen_[top] < kSettlePolls)
        return;
    seen_.remove(top);
    record(top);
    if (!acted_.contains(top) && (logIn(top) || weigh(top))) {
        acted_.insert(top);
        return;
    }
    // Nobody can answer it: a dialog is cancelled, any other window closed.
    if (auto* dialog = qobject_cast<QDialog*>(top))
        dialog->reject();
    else
        top->close();
}

} // namespace etq::host
