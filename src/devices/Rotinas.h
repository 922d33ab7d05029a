#pragma once
// The station's port routines: open, close, check and find the scale's and the
// barcode reader's connections described by the device parameters. Everything here
// runs on the user-interface thread; the waits are the short blocking ones the
// station has always had (250 ms before a TCP reopen, 2 x 300 ms for the TCP check,
// up to 31 x 4 ms per probed serial port).
//
// A "device" is a serial port (PortaSerial, or any QSerialPort) or a TCP client
// socket (QTcpSocket); other objects are reported as an unknown device.
#include "devices/ParametrizacaoPeriferico.h"

#include <QString>

class QObject;
class QSerialPort;
class QTcpSocket;

namespace etq::devices {

class PacoteDados;
class PortaSerial;

// The module's temporary directory (system temporary path + "CORVALIS"), created on
// every call; ends with a separator.
QString DiretorioTemporario();

// Name of the serial settings file kept in the temporary directory.
inline QString ArquivoConfiguracaoPorta() { return QStringLiteral("PORT.INI"); }

// Configures and opens the scale's connection. Serial: true when the port was opened.
// TCP: starts connecting and returns false; AguardaConexaoBalanca tells whether it came up.
bool AbrePortaBalanca(QObject* dispositivo, const TParametrizacaoPeriferico& parametros);

// Configures and opens a barcode reader's port and attaches the packet framer to it
// with the reader's start and stop strings.
bool AbrePortaLeitor(QObject* porta, PacoteDados* pacote, const TParametrizacaoPeriferico& parametros);

// Sets up the scale's packet framer: its start and stop strings are the characters of
// codes CaracterInicio and CaracterFim (none for 0), and its packets keep them, because
// the fixed frame layouts find the line between them.
void ConfiguraPacoteBalanca(PacoteDados* pacote, const TParametrizacaoPeriferico& parametros);

// Closes a serial port (storing its settings in PORT.INI first) or a TCP connection.
void FechaPorta(QObject* dispositivo);

// Stores / loads the port's name, baud rate, data bits, stop bits, parity and flow
// control. An empty directory means the temporary directory. Errors are ignored;
// loading a missing file changes nothing.
void GravaConfiguracaoPorta(QSerialPort* porta, const QString& diretorio, const QString& arquivo);
void CarregaConfiguracaoPorta(QSerialPort* porta, const QString& diretorio, const QString& arquivo);

// The port's device exists and nobody holds it open now.
bool PortaSerialExiste(const QString& nomePorta);

// Opens the port under that name and returns the first text it sends (up to 1024
// characters within 31 short waits); empty when silent, missing or busy. The port is
// left open under the probed name.
QString LePortaSerial(QSerialPort* porta, const QString& nomePorta);

// When the parameters ask for it (detectar_porta_serial = 1), finds the port where
// the scale talks: the port's current name first, then COM1..COM20. A scale found on
// another port than the parameters name is recorded with SetarPortaSerialBalanca.
void DetectaPortaBalanca(const TParametrizacaoPeriferico& parametros, QSerialPort* porta);

// Records the detected port for the parameters' scale row in the database.
void SetarPortaSerialBalanca(const TParametrizacaoPeriferico& parametros, const QString& nomePorta);

// Waits for the TCP scale's connection (letting pending events run); warns when down.
bool AguardaConexaoBalanca(QTcpSocket* socket);

// Whether the TCP scale's socket is up: connected, or still connecting (not refused,
// not failed, not closed).
bool SocketAtivo(const QTcpSocket* socket);

// Only the characters "0" to "9" of the text, in order.
QString SomenteNumeros(const QString& texto);

// The name the station uses for a serial port ("COM3"), and how to set it: through
// the installation's port map for PortaSerial, as a device name otherwise.
QString NomePortaSerial(const QSerialPort* porta);
void DefineNomePortaSerial(QSerialPort* porta, const QString& nomePorta);

} // namespace etq::devices
