#pragma once
// A weight as the station records it: kilograms with three decimals.
//
// Weights come from the scale, the database and the operator as decimals, and the
// station sums, subtracts and compares them against limits. Done in binary floating
// point, 0.3 + 0.6 is less than 0.9 and a box whose net is exactly its limit would be
// refused. A Peso holds whole grams, so every sum, difference and comparison is exact
// on the three decimals the plant sees; converting from a double rounds half away from
// zero to the gram, as the station's weights always have been rounded.
#include <QString>
#include <QVariant>

#include <compare>
#include <cstdint>
#include <optional>

namespace etq::session {

class Peso {
public:
    constexpr Peso() = default;

    // Rounds to the gram, halves away from zero (0.0005 kg -> 0.001 kg).
    static Peso deKg(double kg);
    static constexpr Peso deGramas(std::int64_t gramas) { return Peso(gramas); }
    // A number as the operator or a label shows it: "12.345", "12,345", " 3 ", "-0.5".
    // Empty or non-numeric text has no weight.
    static std::optional<Peso> deTexto(const QString& texto);
    // A database value; null counts as 0 (the host's queries NVL their weights).
    static Peso deValor(const QVariant& valor);

    constexpr std::int64_t gramas() const { return gramas_; }
    double kg() const { return static_cast<double>(gramas_) / 1000.0; }
    // "###0.000": at least one integer digit, three decimals, a point, no grouping.
    QString texto() const;
    // "###,###,###,##0.000": with thousands separators, as the standard-weight band shows.
    QString textoAgrupado() const;

    constexpr Peso operator+(Peso o) const { return Peso(gramas_ + o.gramas_); }
    constexpr Peso operator-(Peso o) const { return Peso(gramas_ - o.gramas_); }
    constexpr Peso operator-() const { return Peso(-gramas_); }
    constexpr Peso& operator+=(Peso o) { gramas_ += o.gramas_; return *this; }
    constexpr Peso& operator-=(Peso o) { gramas_ -= o.gramas_; return *this; }
    // Times a count (sticks, pieces).
    constexpr Peso operator*(std::int64_t n) const { return Peso(gramas_ * n); }
    // Split into n equal parts, rounded to the gram (halves away from zero).
    Peso divididoPor(std::int64_t n) const;

    constexpr auto operator<=>(const Peso&) const = default;
    constexpr bool zero() const { return gramas_ == 0; }
    constexpr bool negativo() const { return gramas_ < 0; }

private:
    constexpr explicit Peso(std::int64_t gramas) : gramas_(gramas) {}
    std::int64_t gramas_ = 0;
};

} // namespace etq::session
