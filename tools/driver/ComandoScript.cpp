// `script FILE`: after the start-up, runs one step per line of the file.
//
// Steps run from single-shot timers, the next one scheduled before a step
// runs, so a step that opens a modal dialog does not block the script: the
// following steps run inside the dialog's own event loop and act on whatever
// window is active. (A repeating timer would not do: Qt does not fire a timer
// again while its own handler is still running.) A step that cannot be done prints
// "FAIL <step>" and ends the run with a non-zero exit code.
#include "Driver.h"

#include "app/PrincipalPE.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace vivez::driver {

namespace {

QHash<QString, Passo>& passos()
{
    static QHash<QString, Passo> p;
    return p;
}

constexpr int IntervaloMs = 30;     // between steps
constexpr int TentativasMax = 200;  // a waiting step fails after about 6 s
constexpr qint64 EsperaLongaMs = 10 * 60 * 1000;

class Executor : public QObject {
public:
    explicit Executor(QStringList linhas)
        : m_linhas(std::move(linhas))
    {
    }

    int executa()
    {
        agenda();
        QEventLoop loop;
        m_loop = &loop;
        const int r = loop.exec();
        m_loop = nullptr;
        // Left by the program's end (a fatal database failure) rather than by the script.
        if (!m_terminado) {
            m_terminado = true;
            return r != 0 ? r : 1;
        }
        return m_codigo;
    }

private:
    void termina(int codigo)
    {
        if (m_terminado)
            return;
        m_terminado = true;
        m_codigo = codigo;
        // Leave the dialogs still open, so that the run can end.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isModal())
                w->close();
        if (m_loop)
            m_loop->exit(codigo);
        // A dialog that refuses to close would keep its loop running: end the
        // process after a while then, with what was printed.
        QTimer::singleShot(10000, [codigo] {
            std::fflush(stdout);
            std::_Exit(codigo);
        });
    }

    void passo()
    {
        if (m_terminado)
            return;
        if (m_indice >= m_linhas.size()) {
            termina(0);
            return;
        }
        const int k = m_indice++;   // a modal loop opened by this step goes on with the next
        agenda();
        const QString linha = m_linhas[k];
        const int espaco = linha.indexOf(QLatin1Char(' '));
        const QString nome = espaco < 0 ? linha : linha.left(espaco);
        const QString argumento = espaco < 0 ? QString() : linha.mid(espaco + 1);
        const Passo p = passos().value(nome);
        const Resultado r = p ? p(argumento) : Resultado::Falhou;
        if (r == Resultado::Espera || r == Resultado::EsperaLonga) {
            if (m_tentativas++ == 0)
                m_espera.start();
            const bool aindaEspera = r == Resultado::Espera ? m_tentativas < TentativasMax
                                                            : m_espera.elapsed() < EsperaLongaMs;
            if (aindaEspera) {
                m_indice = k;
                return;
            }
        }
        m_tentativas = 0;
        if (r != Resultado::Feito) {
            imprime(QStringLiteral("FAIL ") + linha);
            termina(1);
        }
    }

    void agenda() { QTimer::singleShot(IntervaloMs, this, &Executor::passo); }

    QStringList m_linhas;
    QEventLoop* m_loop = nullptr;
    int m_indice = 0;
    int m_tentativas = 0;
    QElapsedTimer m_espera;   // since the first time the waiting step asked to wait
    int m_codigo = 0;
    bool m_terminado = false;
};

} // namespace

bool registraPasso(const QString& nome, Passo passo)
{
    passos().insert(nome, std::move(passo));
    return true;
}

static const bool registrado = registraComando(QStringLiteral("script"), [](const QStringList& args) {
    if (args.isEmpty()) {
        imprime(QStringLiteral("FAIL script: falta o arquivo"));
        return 2;
    }
    QFile f(args[0]);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        imprime(QStringLiteral("FAIL script ") + args[0]);
        return 2;
    }
    QStringList linhas;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString t = l.trimmed();
        if (!t.isEmpty() && !t.startsWith(QLatin1Char('#')))
            linhas << t;
    }
    if (!iniciaPrincipal())
        return 1;
    Executor executor(linhas);
    return executor.executa();
});

} // namespace vivez::driver
