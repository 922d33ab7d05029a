#pragma once
// How the device parameters' serial values become a port's settings. A value outside
// the accepted set leaves the port's current setting in force.
#include "devices/ParametrizacaoPeriferico.h"

#include <QList>
#include <QSerialPort>

namespace etq::devices {

// Baud rates a scale may ask for; a reader only 2400 to 38400.
const QList<qint32>& BaudRatesBalanca();
const QList<qint32>& BaudRatesLeitor();

void AplicaConfiguracaoSerial(QSerialPort* porta, const QList<qint32>& baudRatesAceitos, std::int32_t bitsSegundos,
                              std::int32_t bitsDados, double bitsParada, TParidadePeriferico paridade,
                              TControleFluxo controleFluxo);

// The scale's values (BitsSegundos, BitsDados, BitsParada, Paridade, ControleFluxo).
void AplicaConfiguracaoBalanca(QSerialPort* porta, const TParametrizacaoPeriferico& p);
// The reader's values (BitsSegundosLeitor ... ControleFluxoLeitor).
void AplicaConfiguracaoLeitor(QSerialPort* porta, const TParametrizacaoPeriferico& p);

QSerialPort::Parity ParidadeSerial(TParidadePeriferico paridade);
QSerialPort::FlowControl ControleFluxoSerial(TControleFluxo controle);
// Exactly 1: one; exactly 1.5: one and a half; anything else, 0 included: two.
QSerialPort::StopBits BitsParadaSerial(double bitsParada);

} // namespace etq::devices
