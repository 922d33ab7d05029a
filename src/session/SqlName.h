#pragma once
// What the session helpers paste into SQL text (BuscaConfiguracao, BuscaCampo,
// ProximoSequencial, SubstituiTextoSQL): names, and conditions the program itself wrote.
// Values always travel as parameters; these types make it impossible to paste operator
// input into a statement by mistake.
#include <QString>

#include <array>
#include <cstddef>

namespace etq::session {

// A name as SQL writes it without quotes: up to three dotted parts (schema, table,
// column), each a letter followed by letters, digits, "_", "$" or "#".
bool isSqlName(const QString& text);

// Throws SessionError naming the text when it is not a name (isSqlName).
void requireSqlName(const QString& text);

// SQL text written in the program: only a string literal makes one (the constructor runs
// at compile time), and only numbers can be put into it (%1, %2, ... by arg()).
//     BuscaCampo(..., SqlLiteral(" codigo_empresa = %1").arg(empresa));
class SqlLiteral {
public:
    constexpr SqlLiteral() = default;
    template <std::size_t N>
    consteval SqlLiteral(const char (&literal)[N]) : literal_(literal)
    {
    }

    // The next %n replaced by the number (at most four numbers).
    SqlLiteral arg(double number) const;
    SqlLiteral arg(long long number) const { return arg(double(number)); }
    SqlLiteral arg(int number) const { return arg(double(number)); }

    bool isEmpty() const { return literal_[0] == '\0'; }
    QString text() const;

private:
    const char* literal_ = "";
    std::array<double, 4> numbers_ {};
    int count_ = 0;
};

} // namespace etq::session
