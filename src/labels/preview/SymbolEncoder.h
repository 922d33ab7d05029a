#pragma once
// Barcode symbols as a grid of modules, encoded by libzint. The preview draws the modules
// itself, at the printer's module width in dots, so a bar is exactly as wide as the printer
// makes it; what the modules are (start and stop patterns, check characters, error
// correction) is the library's, never ours.
#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace etq::labels::preview {

struct Symbol {
    int rows = 0;       // 1 for a linear symbol
    int columns = 0;    // modules across, quiet zones removed
    std::vector<unsigned char> dark;   // rows * columns, 1 = dark module
    QString text;       // what the library would print under it (digits with their check digit)
    bool at(int r, int c) const { return dark[size_t(r) * size_t(columns) + size_t(c)] != 0; }
};

struct SymbolRequest {
    int symbology = 0;           // a libzint BARCODE_ number
    QByteArray data;             // bytes to encode (GS1 data with [AI] brackets in gs1 mode)
    bool gs1 = false;
    int option1 = -1;            // symbology options as libzint names them (-1: its default)
    int option2 = 0;
    int option3 = 0;
};

// The symbol for `request`, or none with the library's reason in *error.
std::optional<Symbol> encodeSymbol(const SymbolRequest& request, QString* error);

} // namespace etq::labels::preview
