#pragma once
// Packet framer on a serial port (or any other byte source): cuts the received
// stream into packets between a start string and a stop string.
//   - start and stop: a packet runs from the start string to the next stop string;
//     text before the start string is dropped;
//   - stop only: a packet is everything up to the stop string;
//   - start only: a packet runs from one start string to the next;
//   - neither: every received piece is a packet.
// Packets split across several reads are put together; several packets in one read
// come out one by one. Bytes are taken as Latin-1 characters, so a start or stop
// character of code N is QChar(N).
#include <QByteArray>
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QString>

namespace etq::devices {

class PacoteDados : public QObject {
    Q_OBJECT
public:
    explicit PacoteDados(QObject* parent = nullptr);

    // Reads from the device whenever it has data; nullptr detaches. Changing the
    // device drops a half-received packet.
    void setPorta(QIODevice* porta);
    QIODevice* porta() const { return porta_; }

    void setStringInicio(const QString& inicio);
    void setStringFim(const QString& fim);
    QString stringInicio() const { return inicio_; }
    QString stringFim() const { return fim_; }

    // Whether delivered packets keep their start and stop strings (the scale's do,
    // the reader's do not). Default: they do not.
    void setIncluiStrings(bool inclui) { incluiStrings_ = inclui; }
    bool incluiStrings() const { return incluiStrings_; }

    // Feeds received text as if it came from the device.
    void recebe(const QString& texto);
    // Forgets a half-received packet.
    void limpa();

signals:
    void pacote(const QString& texto);

private:
    void leDaPorta();

    QPointer<QIODevice> porta_;
    QMetaObject::Connection conexao_;
    QString inicio_;
    QString fim_;
    bool incluiStrings_ = false;
    QString buffer_;
    bool dentro_ = false;   // buffer_ begins with the start string of an open packet
};

} // namespace etq::devices
