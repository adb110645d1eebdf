#pragma once
// The main window: the MDI frame from which every work area, registration
// form and setting of the program is opened, with its title band, command
// bar, main menu and status bar. It also runs the start-up writes to the
// accounting database when first shown. The type of the client's own entity
// that it reads then goes to the program's session (app/SessaoPrograma.h).
#include <QCoreApplication>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QToolButton;
class QVBoxLayout;

namespace vivez {

// The program's version from the build, as four numbers joined by ".".
QString VersaoArquivo();
// The title shown in the caption and on the application's own boxes.
inline const QString TituloAplicacao = QStringLiteral("VIV-EZ");
// The executable whose date the caption shows ("Atualizado dia ...").
inline const QString NomeArquivoPrograma = QStringLiteral("vivez");
// The separate duplicate-registration merge tool, beside the executable.
inline const QString NomeMesclador = QStringLiteral("Mesclador.exe");

class TFrmPrincipalPE2013 : public QMainWindow {
    Q_OBJECT
public:
    // How a command's form is shown.
    enum class Abertura {
        AreaTrabalho, // maximized MDI child, one at a time
        Fundo,        // modal over the dimmed background
        Modal,        // plain modal
        Nada,         // does nothing
        Interna       // handled by the main window itself
    };

    // `argumentos`: the command line; the operator's name is its second argument.
    explicit TFrmPrincipalPE2013(const QStringList& argumentos = QCoreApplication::arguments(),
                                 QWidget* parent = nullptr);
    ~TFrmPrincipalPE2013() override;

    // The first-show steps on the data module's current year's connection
    // (connection, status panels, entity type, start-up writes). Run once by
    // the first showEvent; a database error shows its text and skips the
    // remaining steps (returns false). Nothing to do without a data module.
    bool FormShow();

    // Shows the window maximized. Without a window manager to act on the
    // request, the window is given the screen's available area itself.
    void mostraMaximizada();

    // Every command (menu items and command-bar buttons) by its caption;
    // nullptr when there is none.
    QAction* comando(const QString& caption) const;
    QList<QAction*> comandos() const;
    // Whether a command is reachable: visible itself and in a visible menu or group.
    bool comandoVisivel(const QString& caption) const;
    // Runs a command as a click on it would (only when visible and enabled).
    bool executaComando(const QString& caption);
    // Enables the commands whose form is registered (app/Comandos.h).
    void atualizaComandos();

    QString textoPainel(int painel) const;
    static constexpr int NumPaineis = 5;

    QMdiArea* areaTrabalho() const { return m_mdi; }
    // The visible work area, when there is one.
    QMdiSubWindow* areaTrabalhoVisivel() const;
    // Opens a form as the work area: closes the visible one first.
    void abreAreaTrabalho(QWidget* form);

    // Command handlers.
    void spSairClick();
    void BitHelpClick();
    void AcertaCadastrosDuplicadosClick();
    void GestoresClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct DefComando {
        QString lugar;   // "menu" or "barra"
        QString grupo;   // menu title or command-bar group
        int bloco;       // menu items of one block sit between separators
        QString caption;
        QString hint;
        bool oculto;
        Abertura abertura;
    };
    static const QList<DefComando>& tabelaComandos();

    void criaFaixaTitulo();
    void criaBarraComandos();
    void criaMenu();
    void criaBarraStatus();
    void abreGrupo(const QString& grupo);
    void aoComando(const DefComando& def);
    bool verificaEstruturaGestores();

    QMdiArea* m_mdi = nullptr;
    QMenuBar* m_menu = nullptr;
    QList<QLabel*> m_paineis;
    QHash<QString, QAction*> m_acoes;
    QHash<QString, QWidget*> m_conteudoGrupo;   // command-bar group -> its buttons
    QHash<QString, QToolButton*> m_cabecalhoGrupo;
    QHash<QString, QMenu*> m_menus;
    bool m_mostrada = false;
};

extern TFrmPrincipalPE2013* FrmPrincipalPE2013;

} // namespace vivez
