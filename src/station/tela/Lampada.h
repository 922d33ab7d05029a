#pragma once
// An on/off control drawn as a lamp: the confirm light, the scale's connection light
// and the weighing switch. A lamp that only shows a state takes no clicks; a switch
// toggles when clicked and reports it through toggled().
#include <QAbstractButton>
#include <QColor>

namespace etq::station {

class Lampada : public QAbstractButton {
    Q_OBJECT
public:
    // comutavel: the operator may switch it (the weighing switch); otherwise it only shows.
    Lampada(const QString& objectName, bool comutavel, QWidget* parent = nullptr);

    bool ligada() const { return isChecked(); }
    void defineLigada(bool ligada) { setChecked(ligada); }
    void defineCorLigada(const QColor& cor) { corLigada_ = cor; update(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor corLigada_{0, 200, 0};
};

} // namespace etq::station
