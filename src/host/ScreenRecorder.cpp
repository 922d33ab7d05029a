#include "host/ScreenRecorder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdio>

namespace etq::host {

namespace {

// Polls a window stays visible before it is taken: its own showing work is done by then.
constexpr int kSettlePolls = 3;
constexpr int kPollMs = 200;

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
    if (++seen_[top] < kSettlePolls)
        return;
    seen_.remove(top);
    record(top);
    // Nobody can answer it: a dialog is cancelled, any other window closed.
    if (auto* dialog = qobject_cast<QDialog*>(top))
        dialog->reject();
    else
        top->close();
}

} // namespace etq::host
