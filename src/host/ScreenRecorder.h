#pragma once
// Without a display nobody can answer the windows the host and the module open. The
// recorder saves a picture of each window once it has settled, prints where, and closes
// it, so that a run without a display ends by itself. The line list of the station login
// is also saved open, to show the lines the operator may choose.
//
// Given the operator's password, the recorder plays the demo operator instead of closing
// the login: it types the password and confirms, and on the production station it starts
// production, waits for the scale's weight to show, saves the station with it and then
// closes it. With a shift script (ETQ_DEMO_TURNO) the station plays the shift instead
// (TurnoDemo) and closes at its end.
#include <QDir>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

class QWidget;

namespace etq::host {

class TurnoDemo;

class ScreenRecorder : public QObject {
    Q_OBJECT
public:
    explicit ScreenRecorder(const QString& directory, QObject* parent = nullptr);

    QStringList savedFiles() const { return saved_; }
    void setLoginPassword(const QString& password) { password_ = password; }

private:
    void poll();
    void record(QWidget* window);
    QString save(const QImage& image, const QString& name);
    bool logIn(QWidget* login);
    bool weigh(QWidget* station);

    QDir directory_;
    QTimer timer_;
    QHash<QWidget*, int> seen_;   // visible window -> polls seen so far
    QStringList saved_;
    int counter_ = 0;
    QString password_;
    QSet<QWidget*> acted_;   // windows the demo operator has already worked on
    QHash<QWidget*, int> lingering_;
    QPointer<TurnoDemo> turno_;   // the scripted shift, while the station plays it
};

} // namespace etq::host
