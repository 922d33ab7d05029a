/*
 * Implements the screenless return: each message is written to the log as a warning and appended
 * to a list guarded by a mutex, which mensagens copies out under the same lock, while the other
 * callbacks do nothing and return at once.
 */
#include "labels/RetornoEstacao.h"

#include <QDebug>
#include <QMutexLocker>

namespace etq::labels {

void RetornoSemTela::mostraMensagem(const QString& texto, int, bool)
{
    qWarning().noquote() << "etiqueta:" << texto;
    QMutexLocker trava(&mutex_);
    mensagens_.append(texto);
}

void RetornoSemTela::inicioJob(int, bool) {}

void RetornoSemTela::aposEtiqueta(int, int, bool, const ReaberturasEstacao&) {}

void RetornoSemTela::painelConfirmacao(bool) {}

void RetornoSemTela::etiquetasInternasGravadas(const QVariant&) {}

QStringList RetornoSemTela::mensagens() const
{
    QMutexLocker trava(&mutex_);
    return mensagens_;
}

} // namespace etq::labels
