// etiquetas-label: label tools. `etiquetas-label SUBCOMMAND ...`; see --help.
#include "Subcommands.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// One entry of the subcommand table: main matches argv[1] against `name`, and `run` receives only
// the arguments after the subcommand.
struct Subcommand {
    const char* name;
    const char* summary;
    bool drawsText;     // needs a GUI application object for its fonts (offscreen is enough)
    int (*run)(const QStringList&);
};

// A new subcommand is one more entry here; usage prints the summaries in this order.
const Subcommand subcommands[] = {
    {"preview", "preview FILE [-o OUT.png] [--dpi N]   one PNG per label of a ZPL printer job", true,
     &etq::labeltool::preview},
    {"render", "render --db DIR --user U (--box NUMBER | --item ID) [--layout ID] ...   what a layout prints "
               "for a box, as the printer receives it (render --help)", false,
     &etq::labeltool::render},
};

void usage(FILE* to)
{
    std::fprintf(to, "usage: etiquetas-label SUBCOMMAND [ARGS]\n");
    for (const Subcommand& s : subcommands)
        std::fprintf(to, "  %s\n", s.summary);
}

} // namespace

int main(int argc, char** argv)
{
    // With no subcommand the usage goes to stderr with exit code 2; an explicit --help or -h
    // prints it to stdout and exits 0.
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        usage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    const Subcommand* chosen = nullptr;
    // The loop does not stop at the first match, so with two entries of the same name the last one
    // wins.
    for (const Subcommand& s : subcommands)
        if (!std::strcmp(argv[1], s.name))
            chosen = &s;
    if (!chosen) {
        std::fprintf(stderr, "etiquetas-label: unknown subcommand \"%s\"\n", argv[1]);
        usage(stderr);
        return 2;
    }
    // Drawing runs without a screen unless one is asked for.
    if (chosen->drawsText && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::unique_ptr<QCoreApplication> app;
    if (chosen->drawsText)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("etiquetas-label"));
    // mid(2) drops the program and the subcommand: "etiquetas-label preview job.zpl -o a.png"
    // passes ["job.zpl", "-o", "a.png"].
    return chosen->run(QCoreApplication::arguments().mid(2));
}
