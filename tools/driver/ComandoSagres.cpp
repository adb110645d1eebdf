// `sagres`: one SAGRES run as a user makes it. After the start-up the work
// area is opened with "Gerar Arquivos"; the month, entity (typed and left, so
// the unit comes from its SAGRES code), unit, folder (as the folder picker
// gives it, ending with "/") and options are set on its controls, and
// "Gerar Arquivos" is clicked. Every message box is printed as
// "MSG <caption> | <text>" and answered with the next --answer; without one,
// the run goes on: "Não" to the questions whether to stop, the split question
// closed, the default button otherwise. Report previews are written as PDF
// files ("PREVIEW <file>") and other dialogs closed ("WINDOW <title>").
// Exit code 0 when the run ended with one of its result messages.
#include "Driver.h"

#include "app/PrincipalPE.h"
#include "platform/Mensagens.h"
#include "platform/report/Relatorio.h"
#include "sagres/UGeraArquivoTXT.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QQueue>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace vivez::driver {

namespace {

void usoSagres()
{
    std::fputs("uso: vivez-driver --dir PASTA sagres --month MM --entity CODIGO [--unit CODIGO] --folder PASTA\n"
               "       [--initial yes|no] [--elenco yes|no] [--only-cityhall yes|no] [--answer TEXTO]...\n"
               "  --initial yes: exporta os arquivos iniciais (\"Não Exportar Arquivos Iniciais\" desmarcado)\n",
               stderr);
}

struct OpcoesSagres {
    int mes = 0;
    QString entidade;
    QString unidade;
    QString pasta;
    int iniciais = -1;        // -1: as the month choice leaves it
    int elenco = -1;
    int soPrefeitura = -1;
    QQueue<QString> respostas;
};

// "yes"/"no" as 1/0; -2 when it is neither.
int simNao(const QString& v)
{
    if (v.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        return 1;
    if (v.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
        return 0;
    return -2;
}

bool leOpcoes(const QStringList& args, OpcoesSagres& o)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (i + 1 >= args.size())
            return false;
        const QString v = args[++i];
        if (a == QLatin1String("--month")) {
            bool ok = false;
            o.mes = v.toInt(&ok);
            if (!ok || o.mes < 1 || o.mes > 12)
                return false;
        } else if (a == QLatin1String("--entity")) {
            o.entidade = v;
        } else if (a == QLatin1String("--unit")) {
            o.unidade = v;
        } else if (a == QLatin1String("--folder")) {
            o.pasta = v;
        } else if (a == QLatin1String("--initial")) {
            o.iniciais = simNao(v);
        } else if (a == QLatin1String("--elenco")) {
            o.elenco = simNao(v);
        } else if (a == QLatin1String("--only-cityhall")) {
            o.soPrefeitura = simNao(v);
        } else if (a == QLatin1String("--answer")) {
            o.respostas.enqueue(v);
        } else {
            return false;
        }
    }
    return o.mes > 0 && !o.entidade.isEmpty() && !o.pasta.isEmpty() && o.iniciais != -2 && o.elenco != -2
           && o.soPrefeitura != -2;
}

void marca(QCheckBox* c, int valor)
{
    if (valor >= 0)
        c->setChecked(valor == 1);
}

} // namespace

static const bool registrado = registraComando(QStringLiteral("sagres"), [](const QStringList& args) {
    OpcoesSagres o;
    if (!leOpcoes(args, o)) {
        usoSagres();
        return 2;
    }
    TFrmPrincipalPE2013* w = iniciaPrincipal();
    if (!w)
        return 1;

    bool resultado = false;
    Mensagens::instalaRespondedor([&o, &resultado](Mensagem& m) {
        imprime(QStringLiteral("MSG ") + m.titulo + QStringLiteral(" | ") + umaLinha(m.texto));
        if (m.titulo.startsWith(QLatin1String("Resultado")))
            resultado = true;
        if (!o.respostas.isEmpty()) {
            const QString r = o.respostas.dequeue();
            const int i = int(m.botoes.indexOf(r));
            if (i >= 0)
                return i;
            imprime(QStringLiteral("FAIL answer ") + r);
            marcaFalha();
            return m.padrao;
        }
        const int nao = int(m.botoes.indexOf(Botao::Nao));
        if (nao >= 0)
            return nao;
        if (m.titulo == QLatin1String("DIARIO TCE"))
            return m.escape;
        return m.padrao;
    });

    QTemporaryDir previas;
    Relatorio::defineDestinoVisualizacao(previas.path(), [](const QString& arquivo) {
        imprime(QStringLiteral("PREVIEW ") + QFileInfo(arquivo).fileName());
    });
    // Dialogs shown over the work area (the cash-account picture in January)
    // are closed as a user would after reading them.
    QTimer fecha;
    QObject::connect(&fecha, &QTimer::timeout, [] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d && d->isVisible() && !d->inherits("vivez::TFrmFundo")) {
            imprime(QStringLiteral("WINDOW ") + d->windowTitle());
            d->done(0);
        }
    });
    fecha.start(50);

    if (!w->executaComando(QStringLiteral("Gerar Arquivos"))) {
        imprime(QStringLiteral("FAIL command Gerar Arquivos"));
        return 1;
    }
    QMdiSubWindow* sw = w->areaTrabalhoVisivel();
    auto* f = sw ? qobject_cast<TfrmGeraArquivoTXT*>(sw->widget()) : nullptr;
    if (!f) {
        imprime(QStringLiteral("FAIL window SAGRES"));
        return 1;
    }
    QCoreApplication::processEvents();

    f->cboMesSAGRES->setCurrentIndex(o.mes - 1);
    f->edEmpresa->setText(o.entidade);
    f->edEmpresaExit();
    if (!o.unidade.isEmpty())
        f->edUnidade->setText(o.unidade);
    QString pasta = QDir(o.pasta).absolutePath();
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    f->edCaminho->setText(pasta);
    marca(f->chINICIAL, o.iniciais < 0 ? -1 : 1 - o.iniciais);
    marca(f->chElenco, o.elenco);
    marca(f->rzChEmpresa, o.soPrefeitura);

    f->btnGeraArq->click();
    fecha.stop();
    Relatorio::defineDestinoVisualizacao(QString());
    return resultado ? 0 : 1;
});

} // namespace vivez::driver
