#include "devices/ImpressoraSpooler.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>

#include <cups/cups.h>

namespace etq::devices {

namespace {
QMutex g_mutex;
QString g_atual;
} // namespace

QString ImpressoraAtual()
{
    QMutexLocker lock(&g_mutex);
    return g_atual;
}

void DefineImpressoraAtual(const QString& nome)
{
    QMutexLocker lock(&g_mutex);
    g_atual = nome;
}

void EnviaRawImpressora(const QString& fragmentoNome, const QString& texto)
{
    cups_dest_t* destinos = nullptr;
    const int quantos = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinos);

    const QString fragmento = fragmentoNome.toUpper();
    for (int i = 0; i < quantos; ++i) {
        if (destinos[i].instance)
            continue;
        const QString nome = QString::fromUtf8(destinos[i].name);
        if (nome.toUpper().contains(fragmento)) {
            DefineImpressoraAtual(nome);
            break;
        }
    }

    const QString atual = ImpressoraAtual();
    cups_dest_t* destino = atual.isEmpty()
                               ? cupsGetDest(nullptr, nullptr, quantos, destinos)
                               : cupsGetDest(atual.toUtf8().constData(), nullptr, quantos, destinos);
    if (!destino) {
        cupsFreeDests(quantos, destinos);
        return;
    }

    const char* const documento = "Spooler Document Name";
    http_t* http = cupsConnectDest(destino, CUPS_DEST_FLAGS_NONE, 30000, nullptr, nullptr, 0, nullptr, nullptr);
    cups_dinfo_t* info = http ? cupsCopyDestInfo(http, destino) : nullptr;
    int job = 0;
    if (info && cupsCreateDestJob(http, destino, info, &job, documento, 0, nullptr) == IPP_STATUS_OK && job > 0) {
        bool ok = cupsStartDestDocument(http, destino, info, job, documento, CUPS_FORMAT_RAW, 0, nullptr, 1) ==
                  HTTP_STATUS_CONTINUE;
        const QByteArray bytes = texto.toUtf8();
        if (ok)
            ok = cupsWriteRequestData(http, bytes.constData(), size_t(bytes.size())) == HTTP_STATUS_CONTINUE;
        if (ok)
            ok = cupsFinishDestDocument(http, destino, info) == IPP_STATUS_OK;
        if (!ok)
            cupsCancelDestJob(http, destino, job);
    }
    if (info)
        cupsFreeDestInfo(info);
    if (http)
        httpClose(http);
    cupsFreeDests(quantos, destinos);
}

} // namespace etq::devices
