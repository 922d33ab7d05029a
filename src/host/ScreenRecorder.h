#pragma once
// Without a display nobody can answer the windows the host and the module open. The
// recorder saves a picture of each window once it has settled, prints where, and closes
// it, so that a run without a display ends by itself. The line list of the station login
// is also saved open, to show the lines the operator may choose.
#include <QDir>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

class QWidget;

namespace etq::host {

class ScreenRecorder : public QObject {
    Q_OBJECT
public:
    explicit ScreenRecorder(const QString& directory, QObject* parent = nullptr);

    QStringList savedFiles() const { return saved_; }

private:
    void poll();
    void record(QWidget* window);
    QString save(const QImage& image, const QString& name);

    QDir directory_;
    QTimer timer_;
    QHash<QWidget*, int> seen_;   // visible window -> polls seen so far
    QStringList saved_;
    int counter_ = 0;
};

} // namespace etq::host
