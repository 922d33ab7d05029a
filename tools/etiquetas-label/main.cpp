// etiquetas-label: support staff's label tool. One subcommand per file; this only
// dispatches by name.
#include "Comandos.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <iterator>

namespace {

struct Subcomando {
    const char* nome;
    int (*funcao)(const QStringList& args);
    const char* resumo;
};

const Subcomando kSubcomandos[] = {
    {"render", &etq::tools::comandoRender, "renders a layout for a recorded box (the printer's bytes)"},
};

int uso()
{
    std::fputs("usage: etiquetas-label COMMAND [OPTIONS]   (COMMAND --help for its options)\n", stderr);
    for (const Subcomando& s : kSubcomandos)
        std::fprintf(stderr, "  %-10s %s\n", s.nome, s.resumo);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return uso();
    const QString nome = args.takeFirst();
    for (const Subcomando& s : kSubcomandos)
        if (nome == QLatin1String(s.nome))
            return s.funcao(args);
    return uso();
}
