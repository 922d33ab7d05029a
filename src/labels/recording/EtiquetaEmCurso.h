#pragma once
// The label a job is making now, as the box steps (validation, recording, slaughter lots,
// shelving, cancellation) and the printing step see it: the job's record, the per-label
// flags the steps set, and the way to the operator.
//
// It lives on the job's thread. Messages go through the station's seam and wait until the
// operator closes them; no database lock is held meanwhile (each statement takes the
// connection's lock for its own duration only). Tools that record boxes without a screen
// (load tests) pass a RetornoSemTela.
#include "devices/SaidaImpressora.h"
#include "labels/RetornoEstacao.h"
#include "labels/TEtiqueta.h"

#include <QString>

#include <exception>

namespace etq::labels {

// A step ended the job (a box could not be recorded): the remaining labels are not made.
class FimDoJob : public std::exception {
public:
    const char* what() const noexcept override { return "label job ended"; }
};

class EtiquetaEmCurso : public devices::MensagemImpressao {
public:
    // nomeBanco: the database component of the job's statements ("data_base").
    EtiquetaEmCurso(TEtiqueta& etiqueta, RetornoEstacao& retorno, const QString& nomeBanco);

    TEtiqueta& etiqueta() { return etiqueta_; }
    const TEtiqueta& etiqueta() const { return etiqueta_; }
    RetornoEstacao& retorno() { return retorno_; }
    const QString& nomeBanco() const { return nomeBanco_; }

    // A new label of the job: it is valid until a check fails; nothing of it is recorded,
    // printed or cancelled yet.
    void novaEtiqueta();

    // Shows a message and waits until the operator has closed it.
    void mostraMensagem(const QString& texto, int tamanhoFonte, bool somErro);
    // The printer output's problems (ImprimePorta) reach the operator the same way.
    void mostraMensagemImpressao(const QString& texto, int tamanhoFonte, bool somErro) override;

    bool validouEtq = true;          // the label passed validation
    bool etiquetaImpressa = false;   // the label reached the printer
    bool Impressaodll = false;       // the current rendering is a Unicode label
    bool disparaSomErro = false;     // the last message's sound; the printer's failure flag
    QString mensagemSincronizada;    // the last message shown
    int tamanhoFonteMsg = 0;

    // CancelaEtiqueta ran for this label: a later failure of it does not run it again.
    bool etiquetaCancelada = false;
    // The previous box of a reprocess was marked for this label (and may be given back).
    bool reprocessoGravado = false;

private:
    TEtiqueta& etiqueta_;
    RetornoEstacao& retorno_;
    QString nomeBanco_;
};

} // namespace etq::labels
