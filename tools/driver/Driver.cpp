// Core of the driver: registration of commands, output, the message-box
// answerer, window and widget lookup, and the entry point.
#include "Driver.h"

#include "app/Aplicacao.h"
#include "app/EncerramentoPorSinal.h"
#include "app/Inicio.h"
#include "data/Configuracao.h"
#include "data/Encerramento.h"
#include "app/PrincipalPE.h"
#include "platform/Mensagens.h"

#include <QApplication>
#include <QDir>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QQueue>
#include <cstdio>
#include <memory>

namespace vivez::driver {

namespace {
// Commands are looked up by name. A QMap keeps the usage text in sorted order. The function-local
// static is built on first use, so the static registrations in the other files find it ready
// whatever order they initialize in.
QMap<QString, Comando>& comandos()
{
    static QMap<QString, Comando> c;
    return c;
}
QString& pasta()
{
    static QString p;
    return p;
}
// Answers queued by respondeProxima. Each message box consumes one, first in, first out.
QQueue<QString>& respostas()
{
    static QQueue<QString> r;
    return r;
}
// Holds the started program. main resets it before returning, so its windows go away while the
// application object still exists.
Programa& programa()
{
    static Programa p;
    return p;
}
// Set before start-up is tried, so a failed start-up is never retried. Later calls just return
// principal(), which stays null.
bool g_iniciado = false;
bool g_falhou = false;
// Replaced by three items when --operador is given.
QStringList g_argumentosPrograma{QStringLiteral("vivez")};

// Answers each box with the scripted answer, else with its default button,
// and prints it.
int responde(Mensagem& m)
{
    imprime(QStringLiteral("MSG ") + m.titulo + QStringLiteral(" | ") + umaLinha(m.texto));
    // With nothing queued, an input box is accepted with its value unchanged (0), and a button box
    // gets its default button.
    if (respostas().isEmpty())
        return m.entrada ? 0 : m.padrao;
    const QString r = respostas().dequeue();
    if (m.entrada) {
        if (r == Botao::Cancelar)
            return -1;
        m.valor = r;
        return 0;
    }
    // A button answer is matched by its exact text. With botoes {"Sim","Não"}, the answer "Não"
    // returns 1. An unknown text prints FAIL and marks the run failed, but still answers the
    // default so the program goes on.
    const int i = m.botoes.indexOf(r);
    if (i < 0) {
        imprime(QStringLiteral("FAIL answer ") + r);
        marcaFalha();
        return m.padrao;
    }
    return i;
}

bool visivelEmTela(QWidget* w) { return w && w->isVisible(); }

void uso()
{
    std::fputs("uso: vivez-driver --dir PASTA [--operador NOME] COMANDO [argumentos]\ncomandos:", stderr);
    for (auto it = comandos().cbegin(); it != comandos().cend(); ++it)
        std::fprintf(stderr, " %s", qPrintable(it.key()));
    std::fputs("\n", stderr);
}
} // namespace

void imprime(const QString& linha)
{
    // Written and flushed at once, so every line is out even when the process ends through _Exit.
    const QByteArray b = linha.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, b.size(), stdout);
    std::fflush(stdout);
}

QString umaLinha(const QString& texto)
{
    QString t = texto;
    // "\r\n" is replaced first so a Windows break becomes one "\n", not two: "a\r\nb" gives
    // "a\nb".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    t.replace(QLatin1Char('\r'), QStringLiteral("\\n"));
    return t;
}

bool registraComando(const QString& nome, Comando comando)
{
    comandos().insert(nome, std::move(comando));
    return true;
}

QString pastaPrograma() { return pasta(); }

void respondeProxima(const QString& resposta) { respostas().enqueue(resposta); }

void marcaFalha() { g_falhou = true; }

TFrmPrincipalPE2013* principal() { return programa().principal.get(); }

TFrmPrincipalPE2013* iniciaPrincipal()
{
    if (!g_iniciado) {
        g_iniciado = true;
        if (!iniciaPrograma(g_argumentosPrograma, programa()))
            return nullptr;
        programa().principal->mostraMaximizada();
        // Lets the events queued by showing the window run before any step does.
        QCoreApplication::processEvents();
        // The databases are connected: Ctrl+C and kill now end the run (non-zero).
        instalaEncerramentoPorSinal([] {
            marcaFalha();
            QCoreApplication::exit(1);
        });
    }
    return principal();
}

QWidget* janelaAtivaTopo()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* ativa = QApplication::activeWindow())
        return ativa;
    return principal();
}

QWidget* janelaAtiva()
{
    QWidget* topo = janelaAtivaTopo();
    // Only the main window is swapped for its visible MDI work area: the subwindow's content
    // widget, or the subwindow itself when it has none.
    if (topo && topo == principal()) {
        if (QMdiSubWindow* sw = principal()->areaTrabalhoVisivel())
            return sw->widget() ? sw->widget() : sw;
    }
    return topo;
}

QWidget* procuraWidget(const QString& nome)
{
    // Search order: the active window, its top level, then every visible top-level window. A root
    // may appear twice, which is harmless because the first visible match returns. A hidden widget
    // with the name is skipped, so a visible namesake elsewhere is found.
    QList<QWidget*> ordem;
    if (QWidget* w = janelaAtiva())
        ordem << w;
    if (QWidget* w = janelaAtivaTopo())
        ordem << w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            ordem << w;
    for (QWidget* raiz : std::as_const(ordem)) {
        if (raiz->objectName() == nome && visivelEmTela(raiz))
            return raiz;
        for (QWidget* w : raiz->findChildren<QWidget*>(nome))
            if (visivelEmTela(w))
                return w;
    }
    return nullptr;
}

} // namespace vivez::driver

int main(int argc, char** argv)
{
    using namespace vivez::driver;
    // Offscreen unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vivez::TApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    QStringList args = QCoreApplication::arguments().mid(1);
    // Options are read in pairs while the first word begins with "--". "--dir /x startup" gives
    // pasta "/x/" (absolute) and command "startup". An unknown option stops the loop and is then
    // taken as the command, so the usage check rejects it.
    while (args.size() >= 2 && args[0].startsWith(QStringLiteral("--"))) {
        if (args[0] == QStringLiteral("--dir"))
            pasta() = QDir(args[1]).absolutePath() + QLatin1Char('/');
        else if (args[0] == QStringLiteral("--operador")) // the program's second argument
            g_argumentosPrograma = {QStringLiteral("vivez"), QStringLiteral("VIVEZ"), args[1]};
        else
            break;
        args = args.mid(2);
    }
    // Missing --dir, no command, or an unknown command prints the usage and exits 2.
    if (pasta().isEmpty() || args.isEmpty() || !comandos().contains(args[0])) {
        uso();
        return 2;
    }
    vivez::FixaPastaPrograma(pasta());
    vivez::Mensagens::instalaRespondedor(responde);
    // A fatal database failure ends the run after its message.
    vivez::defineEncerramento([] {
        marcaFalha();
        QCoreApplication::exit(1);
    });

    // The command's own non-zero code wins. Otherwise a failure marked during the run (an unknown
    // answer, a signal, a fatal database end) turns 0 into 1.
    const int codigo = comandos().value(args[0])(args.mid(1));
    programa() = vivez::Programa();
    return codigo != 0 ? codigo : (g_falhou ? 1 : 0);
}
