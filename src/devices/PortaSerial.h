#pragma once
// A serial port known by the name the station's parameters use ("COM3"). The device
// path behind the name comes from the installation's port map, so a USB adapter or a
// test's pseudo-terminal can stand behind any COM name. Opening is exclusive: a
// device that another program (or another port object) holds counts as busy.
#include <QSerialPort>
#include <QString>

namespace etq::devices {

class PortaSerial : public QSerialPort {
    Q_OBJECT
public:
    explicit PortaSerial(QObject* parent = nullptr);
    explicit PortaSerial(const QString& nomePorta, QObject* parent = nullptr);

    // "COM3", as stored in the parameters; the device path is looked up now.
    void setNomePorta(const QString& nomePorta);
    QString nomePorta() const { return nomePorta_; }
    QString caminhoDispositivo() const { return caminho_; }

    // Fails (returns false, port stays closed) when the name has no device or the
    // device is held open elsewhere; otherwise QSerialPort's own open.
    bool open(OpenMode mode) override;
    bool open() { return open(QIODevice::ReadWrite); }

    // Received null characters are dropped by the packet framer reading this port.
    void setDescartaNulos(bool descarta) { descartaNulos_ = descarta; }
    bool descartaNulos() const { return descartaNulos_; }

private:
    QString nomePorta_;
    QString caminho_;
    bool descartaNulos_ = false;
};

// True when some open file of a process on this machine (this one included) is the
// character device at that path, or a serial-port lock file names it. Used to give
// ports the exclusive-open behaviour the station relies on.
bool DispositivoOcupado(const QString& caminhoDispositivo);

} // namespace etq::devices
