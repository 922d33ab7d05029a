#include "devices/PacoteDados.h"

#include "devices/PortaSerial.h"

#include <QIODevice>
#include <QStringList>

namespace etq::devices {

namespace {
// A line that never sends the stop string must not make the buffer grow for as long
// as the station runs: past this size the half-received packet is given up.
constexpr qsizetype kMaximoBuffer = 64 * 1024;
} // namespace

PacoteDados::PacoteDados(QObject* parent) : QObject(parent) {}

void PacoteDados::setPorta(QIODevice* porta)
{
    if (conexao_)
        disconnect(conexao_);
    porta_ = porta;
    limpa();
    if (porta)
        conexao_ = connect(porta, &QIODevice::readyRead, this, &PacoteDados::leDaPorta);
}

void PacoteDados::setStringInicio(const QString& inicio)
{
    inicio_ = inicio;
    limpa();
}

void PacoteDados::setStringFim(const QString& fim)
{
    fim_ = fim;
    limpa();
}

void PacoteDados::limpa()
{
    buffer_.clear();
    dentro_ = false;
}

void PacoteDados::leDaPorta()
{
    if (!porta_)
        return;
    QByteArray dados = porta_->readAll();
    if (auto* serial = qobject_cast<PortaSerial*>(porta_.data()); serial && serial->descartaNulos())
        dados.replace(QByteArrayView("\0", 1), QByteArrayView());
    if (!dados.isEmpty())
        recebe(QString::fromLatin1(dados));
}

void PacoteDados::recebe(const QString& texto)
{
    buffer_ += texto;
    QStringList prontos;
    for (;;) {
        if (!inicio_.isEmpty() && !dentro_) {
            const qsizetype i = buffer_.indexOf(inicio_);
            if (i < 0) {
                // Keep what may be the beginning of a start string split across reads.
                buffer_ = buffer_.right(inicio_.size() - 1);
                break;
            }
            buffer_.remove(0, i);
            dentro_ = true;
        }
        const qsizetype tamanhoInicio = inicio_.size();
        if (!fim_.isEmpty()) {
            const qsizetype p = buffer_.indexOf(fim_, tamanhoInicio);
            if (p < 0)
                break;
            QString pacote = buffer_.left(p + fim_.size());
            buffer_.remove(0, p + fim_.size());
            dentro_ = false;
            if (!incluiStrings_)
                pacote = pacote.mid(tamanhoInicio, pacote.size() - tamanhoInicio - fim_.size());
            prontos << pacote;
        } else if (!inicio_.isEmpty()) {
            const qsizetype p = buffer_.indexOf(inicio_, tamanhoInicio);
            if (p < 0)
                break;
            QString pacote = buffer_.left(p);
            buffer_.remove(0, p);   // the next packet's start string stays in front
            prontos << (incluiStrings_ ? pacote : pacote.mid(tamanhoInicio));
        } else {
            if (!buffer_.isEmpty())
                prontos << buffer_;
            buffer_.clear();
            break;
        }
    }
    if (buffer_.size() > kMaximoBuffer)
        limpa();

    QPointer<PacoteDados> vivo(this);
    for (const QString& p : prontos) {
        emit pacote(p);
        if (!vivo)
            return;
    }
}

} // namespace etq::devices
