/*
 * Lets the user pick a folder from a tree that lists only folders and drives. Each change of the
 * current item writes its path, ending in a separator, to the status label, and all three action
 * buttons work on that label's text rather than on the tree. Selecionar checks the text and stores
 * it in DiretorioSelecionado, Nova Pasta appends a typed name to it, and Deletar Pasta removes it.
 * Both Selecionar and Sair end with mrCancel, so the caller learns the outcome only from whether
 * DiretorioSelecionado is empty.
 */
#include "ui/UOpenDiretorio.h"

#include "platform/Mensagens.h"
#include "ui/RotinasTela.h"
#include "ui/UFundo.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace vivez {

namespace {
const QString TituloAplicacao = QStringLiteral("VIV-EZ");
const QString MsgInvalido = QStringLiteral("Diretório Selecionado Não Existe ou Caminho Inválido!");

// Counts a path only when it is non-empty and names an existing directory. A trailing "/", as the
// status text always has, still counts as the folder.
bool pastaExiste(const QString& caminho)
{
    return !caminho.isEmpty() && QFileInfo(caminho).isDir();
}
} // namespace

TfrmOpenDiretorio::TfrmOpenDiretorio(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOpenDiretorio"));
    setWindowTitle(QStringLiteral("Selecione o Diretório"));
    resize(420, 460);

    m_modelo = new QFileSystemModel(this);
    // Lists folders and drives only, with no files and no "." or ".." entries.
    m_modelo->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_modelo->setRootPath(QDir::rootPath());

    ShellTreeView = new QTreeView(this);
    ShellTreeView->setObjectName(QStringLiteral("ShellTreeView"));
    ShellTreeView->setModel(m_modelo);
    // Hides every column after the first (size, type and date), which leaves just the names.
    for (int c = 1; c < m_modelo->columnCount(); ++c)
        ShellTreeView->hideColumn(c);
    ShellTreeView->header()->hide();
    // Starts with no current item, so the status line stays empty until a folder is picked or
    // selecionaPasta is called. Selecionar then finds the empty text invalid.
    ShellTreeView->setCurrentIndex(QModelIndex());

    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    StatusBar1->setFrameShadow(QFrame::Sunken);

    auto botao = [this](const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        return b;
    };
    btnNovaPasta = botao(QStringLiteral("Nova Pasta"), "btnNovaPasta");
    btnDeletarPasta = botao(QStringLiteral("Deletar Pasta"), "btnDeletarPasta");
    btnSelecionar = botao(QStringLiteral("Selecionar"), "btnSelecionar");
    btnSair = botao(QStringLiteral("Sair"), "btnSair");

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnNovaPasta);
    botoes->addWidget(btnDeletarPasta);
    botoes->addStretch();
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(btnSair);
    auto* l = new QVBoxLayout(this);
    l->addWidget(ShellTreeView, 1);
    l->addWidget(StatusBar1);
    l->addLayout(botoes);

    // Connected after setModel, because setModel replaces the view's selection model. Clicks,
    // keyboard moves and selecionaPasta all arrive here.
    connect(ShellTreeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmOpenDiretorio::ShellTreeViewChange);
    connect(btnSelecionar, &QPushButton::clicked, this, &TfrmOpenDiretorio::btnSelecionarClick);
    connect(btnSair, &QPushButton::clicked, this, &TfrmOpenDiretorio::btnSairClick);
    connect(btnNovaPasta, &QPushButton::clicked, this, &TfrmOpenDiretorio::btnNovaPastaClick);
    connect(btnDeletarPasta, &QPushButton::clicked, this, &TfrmOpenDiretorio::btnDeletarPastaClick);
}

void TfrmOpenDiretorio::selecionaPasta(const QString& caminho)
{
    // A path the model does not know gives an invalid index. Its empty file path turns into "/" in
    // ShellTreeViewChange.
    const QModelIndex i = m_modelo->index(caminho);
    ShellTreeView->setCurrentIndex(i);
    ShellTreeView->scrollTo(i);
}

void TfrmOpenDiretorio::ShellTreeViewChange()
{
    QString caminho = m_modelo->filePath(ShellTreeView->currentIndex());
    // Appends the separator so Nova Pasta can add a name directly. For example, "/home/u/dados"
    // becomes "/home/u/dados/", while a drive such as "C:/" stays as it is.
    if (!caminho.endsWith(QLatin1Char('/')) && !caminho.endsWith(QLatin1Char('\\')))
        caminho += QLatin1Char('/');
    StatusBar1->setText(caminho);
}

void TfrmOpenDiretorio::btnSelecionarClick()
{
    const QString caminho = StatusBar1->text();
    // "/" is refused both for the root itself and for an invalid current index, since both show as
    // "/".
    if (caminho != QLatin1String("/") && pastaExiste(caminho)) {
        // The folder is kept in the settings file, which is Windows-1252.
        if (!TextoGravavel(caminho, QStringLiteral("Pasta"), ShellTreeView))
            return;
        DiretorioSelecionado = caminho;
        done(mrCancel);
        return;
    }
    Mensagens::texto(TituloAplicacao, MsgInvalido);
}

void TfrmOpenDiretorio::btnSairClick()
{
    // Cleared so the caller can tell leaving apart from selecting.
    DiretorioSelecionado.clear();
    done(mrCancel);
}

void TfrmOpenDiretorio::btnNovaPastaClick()
{
    QString nome = QStringLiteral("Nova Pasta");
    if (!Mensagens::entrada(QStringLiteral("Nova Pasta"), QStringLiteral("Digite o Nome:"), nome))
        return;   // cancelled: no folder is made
    // A new folder goes only under a folder that exists (never relative to
    // the process's current folder).
    if (!pastaExiste(StatusBar1->text())) {
        Mensagens::texto(TituloAplicacao, MsgInvalido);
        return;
    }
    // The status text already ends with "/": "/home/u/" and "Relatorios" give
    // "/home/u/Relatorios". Because mkpath builds every missing level, a name such as "a/b" makes
    // two folders.
    const QString nova = StatusBar1->text() + nome;
    // Also true when a file has that name, and in that case no folder is made.
    if (QFileInfo::exists(nova))
        Mensagens::texto(TituloAplicacao, QStringLiteral("Diretório Já Existe!"));
    else
        QDir().mkpath(nova);
    // Only repaints the label, whose text stays the parent folder.
    StatusBar1->update();
}

void TfrmOpenDiretorio::btnDeletarPastaClick()
{
    const QString caminho = StatusBar1->text();
    if (pastaExiste(caminho))
        QDir().rmdir(caminho);   // only an empty folder goes; a failure says nothing
    else
        Mensagens::texto(TituloAplicacao, MsgInvalido);
}

} // namespace vivez
