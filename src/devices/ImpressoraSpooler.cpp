/*
 * Sends text as one raw CUPS job and keeps the chosen queue's name in a mutex-guarded,
 * process-wide string. EnviaRawImpressora matches a queue by name fragment, falls back to the
 * current name or the spooler's default, then creates, starts, writes and finishes the job,
 * cancelling it when a step after creation fails.
 */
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
        // Instances are variants of a base queue; skipping them makes only base queue names match.
        if (destinos[i].instance)
            continue;
        const QString nome = QString::fromUtf8(destinos[i].name);
        // An empty fragment matches the first queue, since every string contains the empty string.
        if (nome.toUpper().contains(fragmento)) {
            DefineImpressoraAtual(nome);
            break;
        }
    }

    QString atual = ImpressoraAtual();
    if (atual.isEmpty()) {
        // Called before cupsFreeDests, because the default entry points into the list.
        if (cups_dest_t* padrao = cupsGetDest(nullptr, nullptr, quantos, destinos))
            atual = QString::fromUtf8(padrao->name);
    }
    cupsFreeDests(quantos, destinos);
    if (atual.isEmpty())
        return;

    // The scheduler's own connection of this thread: queues are the local spooler's.
    const QByteArray fila = atual.toUtf8();
    const char* const documento = "Spooler Document Name";
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, fila.constData(), documento, 0, nullptr);
    if (job <= 0)
        return;
    // CONTINUE means the spooler accepts document data; the final 1 marks this as the job's last
    // document.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, fila.constData(), job, documento, CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, fila.constData(), job, 0);
        return;
    }
    const QByteArray bytes = texto.toUtf8();
    const bool escreveu =
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) == HTTP_STATUS_CONTINUE;
    // The document is ended even after a failed write, so that the request completes.
    const bool terminou = cupsFinishDocument(CUPS_HTTP_DEFAULT, fila.constData()) == IPP_STATUS_OK;
    if (!escreveu || !terminou)
        cupsCancelJob2(CUPS_HTTP_DEFAULT, fila.constData(), job, 0);
}

} // namespace etq::devices
