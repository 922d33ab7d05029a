#pragma once
// A short scripted shift for the demo without a display: on the production station it
// starts production, names each product of the script, waits for the scale's weight to
// be confirmable, presses the confirm button for each box, and saves a picture of the
// station at every step. It plays the operator through the widgets' names only, as a
// person at the station would, so the station's own code runs unchanged.
//
// The script comes from ETQ_DEMO_TURNO: "CODE:BOXES,CODE:BOXES,..." (e.g. "1001:2,1002:1").
// With ETQ_DEMO_IMPRESSORA (the printer file) and ETQ_DEMO_ETIQUETAS (a folder), a copy of
// each box's label is kept there, and a press counts as a box only when a label came out
// of the printer; a weighing the station refuses (its message is on the pictures) is
// weighed again, up to three times in a row.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

#include <functional>

class QImage;
class QWidget;

namespace etq::host {

class TurnoDemo : public QObject {
    Q_OBJECT
public:
    struct Passo {
        QString codigo;
        int caixas = 1;
    };
    using Salvar = std::function<void(const QImage&, const QString&)>;

    // Empty when the text names no step.
    static QVector<Passo> lerRoteiro(const QString& texto);

    TurnoDemo(QWidget* estacao, QVector<Passo> roteiro, Salvar salvar, QObject* parent = nullptr);

    bool ativo() const { return ativo_; }
    void inicia();

signals:
    void terminado();

private:
    enum class Etapa { Iniciar, DigitarProduto, AguardarProduto, AguardarPeso, AguardarEtiqueta, Fim };
    void tique();
    void muda(Etapa etapa);
    void termina(const QString& motivo);
    void foto(const QString& nome);
    void guardaEtiqueta();
    // What the printer file holds now (empty without a printer file): a new label changes it.
    QByteArray conteudoImpressora() const;
    template <class T> T* w(const char* nome) const;

    QPointer<QWidget> estacao_;
    QVector<Passo> roteiro_;
    Salvar salvar_;
    QTimer relogio_;
    Etapa etapa_ = Etapa::Iniciar;
    int passo_ = 0;
    int caixa_ = 0;
    int caixasTotal_ = 0;
    int recusasSeguidas_ = 0;
    QByteArray antesDaConfirmacao_;
    int decorrido_ = 0;
    QString descricaoAnterior_;
    bool ativo_ = false;
};

} // namespace etq::host
