/*
 * Builds the program's main window: a title band with an exit button, a menu bar, a side bar of
 * collapsible command groups, an MDI area for work forms and a status bar of fixed-width panels.
 * Both bars are generated from one static command table. Each entry becomes a QAction stored by
 * caption in m_acoes, is enabled only when a form factory is registered for it, and is routed
 * through aoComando, which chooses how the form is opened. A focus painter tints the focused edit
 * control. On first show the window opens the yearly connection, fills the client panels and runs
 * the start-up data adjustments.
 */
#include "app/PrincipalPE.h"

#include "app/Aplicacao.h"
#include "app/Comandos.h"
#include "app/SessaoPrograma.h"
#include "data/AcertosIniciais.h"
#include "data/BaseDados.h"
#include "data/Configuracao.h"
#include "platform/Mensagens.h"
#include "text/UFuncoesGerais.h"
#include "ui/Controles.h"
#include "ui/RotinasTela.h"
#include "ui/UFundo.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vivez {

// Global pointer to the live main window; the constructor sets it and the destructor clears it
// only while it still points to this instance.
TFrmPrincipalPE2013* FrmPrincipalPE2013 = nullptr;

namespace {

const QString Sair = QStringLiteral("Sair");
const QString ArquivoDeHelp = QStringLiteral("Arquivo de Help");
// Compared with table captions in aoComando and used as the m_acoes key, so its spelling must
// match the table entry exactly, the double space included.
const QString Duplicados = QStringLiteral("Acerta Cadastros Duplicador  (Fornecedores)");
const QString Gestores = QStringLiteral("Cadastro de Gestores (por Unidade Orçamentária)");
const QString HintAnexos = QStringLiteral("Impressão dos Anexos");

constexpr int TagPintores = 99; // left alone by the focus-colour painter

void marcaTag99(QObject* o) { setTag(o, TagPintores); }

// Runs one statement of a query.
void executa(Consulta& q, const QString& sql)
{
    // Closing first lets one Consulta be reused for successive statements.
    q.Close();
    q.setSQL(sql);
    q.ExecSQL();
}

// Opens a select of a query and gives its first column as text.
QString abre(Consulta& q, const QString& sql)
{
    q.Close();
    q.setSQL(sql);
    q.Open();
    // Reads the first column of the current row; the callers here use it for COUNT(*) selects,
    // which always return exactly one row.
    const QString v = q.Fields(0).AsString();
    q.Close();
    return v;
}

// The title band: the program's picture across the top of the window.
class FaixaTitulo : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // A horizontal gradient from dark to lighter blue across the full width; the text
        // rectangles stop 120 pixels short of the right edge, leaving room for the exit button.
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor(0x0b, 0x3d, 0x6b));
        g.setColorAt(1, QColor(0x2f, 0x7d, 0xb8));
        p.fillRect(rect(), g);
        p.setPen(Qt::white);
        QFont f = font();
        f.setPointSize(22);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(16, 4, width() - 120, 40), Qt::AlignLeft | Qt::AlignVCenter, TituloAplicacao);
        f.setPointSize(10);
        f.setBold(false);
        p.setFont(f);
        p.drawText(QRect(18, 42, width() - 120, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Tribunal de Contas do Estado de Pernambuco - SAGRES e Anexos"));
    }
};

// Paints the control that holds the keyboard focus money green (its font
// unchanged) and gives it back its colour when the focus leaves. Controls with
// Tag 99 are left alone.
class PintorFoco : public QObject {
public:
    explicit PintorFoco(QObject* parent)
        : QObject(parent)
    {
        // Listens to application-wide focus changes, so one painter covers every window, dialogs
        // included.
        connect(qApp, &QApplication::focusChanged, this, &PintorFoco::aoMudarFoco);
    }

private:
    static bool pintavel(QWidget* w)
    {
        // Only text-entry controls are tinted; buttons, lists and anything tagged 99 keep their
        // palette.
        if (!w || Tag(w) == TagPintores)
            return false;
        return w->inherits("QLineEdit") || w->inherits("QAbstractSpinBox") || w->inherits("QComboBox")
            || w->inherits("QTextEdit") || w->inherits("QPlainTextEdit");
    }

    void aoMudarFoco(QWidget* antigo, QWidget* novo)
    {
        static const QColor verde(0xC0, 0xDC, 0xC0);
        // The saved colour is restored only while Base is still the green set here, so a palette
        // that the control's own code changed in the meantime is not overwritten.
        if (m_pintado && m_pintado == antigo) {
            QPalette pal = m_pintado->palette();
            if (pal.color(QPalette::Base) == verde) {
                pal.setColor(QPalette::Base, m_corAnterior);
                m_pintado->setPalette(pal);
            }
            m_pintado = nullptr;
        }
        if (pintavel(novo)) {
            QPalette pal = novo->palette();
            // Remembers the Base colour before tinting; only one control is tinted at a time, so a
            // single saved colour is enough.
            m_corAnterior = pal.color(QPalette::Base);
            pal.setColor(QPalette::Base, verde);
            novo->setPalette(pal);
            m_pintado = novo;
        }
    }

    // The QPointer turns null if the tinted control is destroyed while it has the focus, so the
    // restore step never touches a deleted widget.
    QPointer<QWidget> m_pintado;
    QColor m_corAnterior;
};

// A status-bar panel of a given width: it takes that width and no more
// whatever the window's, and gives way only when the window is narrower than
// the panels together. Its text is plain text, centred; a text wider than the
// panel shows its beginning, cut with an ellipsis at its end.
class PainelStatus : public QLabel {
public:
    PainelStatus(const QString& texto, QWidget* parent)
        : QLabel(texto, parent)
    {
        setTextFormat(Qt::PlainText);
        // The Maximum policy lets the layout shrink the panel below its hint but never grow it
        // past largura.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    }
    // The width comes from largura and not from the text, so changing the text never resizes the
    // panel; largura is set before the panel is added to the bar.
    QSize sizeHint() const override { return {largura, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

    int largura = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        drawFrame(&p);
        const QRect area = contentsRect().adjusted(3, 0, -3, 0);
        const QString visivel = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        p.setPen(palette().color(QPalette::WindowText));
        // Comparing the elided string with the full text tells whether it was cut, and that
        // decides between centred and left-aligned.
        p.drawText(area, Qt::AlignVCenter | (visivel == text() ? Qt::AlignHCenter : Qt::AlignLeft), visivel);
    }
};

} // namespace

QString VersaoArquivo()
{
    QStringList partes = QStringLiteral(VIVEZ_VERSION).split(QLatin1Char('.'));
    while (partes.size() < 4)
        partes << QStringLiteral("0");
    return partes.mid(0, 4).join(QLatin1Char('.'));
}

// The single source of every command. lugar chooses the side bar ("barra") or the menu bar
// ("menu"); grupo is the group or menu title; bloco is the separator block inside a menu; oculto
// hides the command; abertura tells aoComando how to open it. Captions serve as keys in m_acoes
// and in the factory registry, so a repeated caption would leave only its last action reachable by
// caption.
const QList<TFrmPrincipalPE2013::DefComando>& TFrmPrincipalPE2013::tabelaComandos()
{
    using A = Abertura;
    const QString barra = QStringLiteral("barra");
    const QString menu = QStringLiteral("menu");
    // Leading spaces are part of the titles; because menus are keyed by the exact title, the same
    // word with and without them makes two separate menus.
    const QString cadastros = QStringLiteral("   Cadastros Auxiliares");
    const QString relacionamento = QStringLiteral("   Relacionamento das Tabelas");
    const QString utilitarios = QStringLiteral("   Utilitários");
    // Static, so the table is built once, on the first call; the local strings above are read only
    // during that first initialization.
    static const QList<DefComando> tabela = {
        {barra, QStringLiteral("S A G R E S"), 0, QStringLiteral("Gerar Arquivos"),
         QStringLiteral("Gerar Arquivos para o SAGRES"), false, A::AreaTrabalho},
        {barra, QStringLiteral("ANEXOS"), 0, QStringLiteral("ANEXOS"), HintAnexos, false, A::AreaTrabalho},
        {barra, QStringLiteral("ANEXOS"), 0, QStringLiteral("LC101"), HintAnexos, false, A::AreaTrabalho},
        {barra, QStringLiteral("ANEXOS"), 0, QStringLiteral("REGIONAIS"), HintAnexos, false, A::AreaTrabalho},
        {barra, QStringLiteral("PLANILHA"), 0, QStringLiteral("Planilha"), HintAnexos, false, A::Modal},
        {barra, QStringLiteral("LAYOUT COP"), 0, QStringLiteral("4.320"), HintAnexos, true, A::AreaTrabalho},

        {menu, cadastros, 1, QStringLiteral("Cadastro do Técnico Responsável pelo Envio"), {}, false, A::Fundo},
        {menu, cadastros, 1, QStringLiteral("Cadastro de Agentes Políticos"), {}, false, A::Fundo},
        {menu, cadastros, 2, QStringLiteral("Cadastro de Ordenadores de Despesas (por Unidade Orçamentária)"), {}, false, A::Fundo},
        {menu, cadastros, 2, Gestores, {}, false, A::Fundo},

        {menu, relacionamento, 1, QStringLiteral("Relacionamento das Entidades Contábeis (VURN - SAGRES)"), {}, false, A::Fundo},
        {menu, relacionamento, 1, QStringLiteral("Relacionamento das Unidades Orçamentárias (VURN - SAGRES)"), {}, true, A::Nada},
        {menu, relacionamento, 2, QStringLiteral("Relacionamento dos Vinculos de Aplicação"), {}, false, A::Fundo},
        {menu, relacionamento, 3, QStringLiteral("Relacionamento Receita Orçamentária"), {}, false, A::Modal},
        {menu, relacionamento, 3, QStringLiteral("Relacionamento das Receitas de Dedução"), {}, false, A::Modal},
        {menu, relacionamento, 4, QStringLiteral("Relacionamento Receita Extra"), {}, false, A::Fundo},
        {menu, relacionamento, 4, QStringLiteral("Relacionamento Despesa Extra"), {}, false, A::Fundo},
        {menu, relacionamento, 5, QStringLiteral("Relacionamento do Plano de Contas"), {}, true, A::Fundo},

        {menu, utilitarios, 1, QStringLiteral("Acertar Envio do Elenco Contábil"), {}, true, A::Fundo},
        {menu, utilitarios, 1, QStringLiteral("Acertar Envio das Contas Correntes"), {}, false, A::Fundo},
        {menu, utilitarios, 2, Duplicados, {}, false, A::Interna},
        {menu, utilitarios, 3, QStringLiteral("Acerta Informações Gerais para Exportação"), {}, false, A::Fundo},
        {menu, utilitarios, 4, QStringLiteral("Relatório para Localizar Unidades Orçamentárias com Entidades Diferentes"), {}, false, A::Fundo},
        {menu, utilitarios, 5, QStringLiteral("Caminho do Editor de Texto (Bloco de Notas)"), {}, false, A::Fundo},

        {menu, QStringLiteral("   Configurações"), 1, QStringLiteral("Parâmetros de Transferência (SAGRES)"), {}, true, A::Fundo},
        {menu, QStringLiteral("Configurações"), 1, QStringLiteral("Configurar Elenco Contabil para as Contas Caixa"), {}, true, A::Fundo},
    };
    return tabela;
}

TFrmPrincipalPE2013::TFrmPrincipalPE2013(const QStringList& argumentos, QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmPrincipalPE2013"));
    setWindowTitle(QStringLiteral("Tribunal de Contas do Estado de Pernambuco"));
    setFocusPolicy(Qt::StrongFocus);
    FrmPrincipalPE2013 = this;

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("AreaMDI"));
    m_mdi->setFocusPolicy(Qt::NoFocus);

    // The order matters: criaFaixaTitulo creates the BarraComandos placeholder that
    // criaBarraComandos looks up by name, and atualizaComandos needs every action already in
    // m_acoes.
    criaFaixaTitulo();
    criaMenu();
    criaBarraComandos();
    criaBarraStatus();
    atualizaComandos();
    // Parented to the window, so the painter is destroyed with it and stops listening then.
    new PintorFoco(this);

    // 1. The caption tells the date of the installed program.
    const QFileInfo programa(PastaPrograma() + NomeArquivoPrograma);
    // Without the program file, the caption keeps the plain title set above.
    if (programa.exists()) {
        setWindowTitle(TituloAplicacao + QStringLiteral(" - Atualizado dia ")
                       + QLocale::system().toString(programa.lastModified(), QLocale::ShortFormat)
                       + QStringLiteral("   Versão : ") + VersaoArquivo());
    }
    // 2. The operator's name is the second argument of the command line.
    m_paineis[2]->setText(argumentos.value(2));
    // 3. The program's version.
    m_paineis[3]->setText(QStringLiteral("Versão : ") + VersaoArquivo());
}

TFrmPrincipalPE2013::~TFrmPrincipalPE2013()
{
    // Guarded so that destroying another instance never clears a pointer to a different live
    // window.
    if (FrmPrincipalPE2013 == this)
        FrmPrincipalPE2013 = nullptr;
}

void TFrmPrincipalPE2013::criaFaixaTitulo()
{
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto* faixa = new FaixaTitulo(central);
    faixa->setObjectName(QStringLiteral("pnlTitulo"));
    // The fixed 71-pixel height fits the painted texts, which end at y = 42 + 22 = 64.
    faixa->setFixedHeight(71);
    marcaTag99(faixa);
    auto* h = new QHBoxLayout(faixa);
    h->setContentsMargins(8, 8, 12, 8);
    h->addStretch();
    auto* sair = new QToolButton(faixa);
    sair->setObjectName(QStringLiteral("spSair"));
    sair->setFocusPolicy(Qt::NoFocus);
    sair->setAutoRaise(true);
    sair->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    sair->setIconSize(QSize(32, 32));
    sair->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; }"));
    marcaTag99(sair);
    auto* acaoSair = new QAction(style()->standardIcon(QStyle::SP_DialogCloseButton), Sair, this);
    connect(acaoSair, &QAction::triggered, this, &TFrmPrincipalPE2013::spSairClick);
    // Sair is kept in m_acoes like the table commands, so comando() and executaComando() can
    // trigger it by caption; comandoVisivel falls through to true for it.
    m_acoes.insert(Sair, acaoSair);
    sair->setDefaultAction(acaoSair);
    h->addWidget(sair);
    v->addWidget(faixa);

    auto* corpo = new QWidget(central);
    auto* hc = new QHBoxLayout(corpo);
    hc->setContentsMargins(0, 0, 0, 0);
    hc->setSpacing(0);
    auto* barra = new QWidget(corpo);
    barra->setObjectName(QStringLiteral("BarraComandos"));
    // Here the side bar is only an empty named placeholder; criaBarraComandos fills it.
    barra->setFixedWidth(129);
    hc->addWidget(barra);
    // Stretch factor 1 gives the MDI area all the width left after the 129-pixel bar.
    hc->addWidget(m_mdi, 1);
    v->addWidget(corpo, 1);
    setCentralWidget(central);
}

void TFrmPrincipalPE2013::criaBarraComandos()
{
    // Found by object name, which relies on criaFaixaTitulo having run first.
    auto* barra = findChild<QWidget*>(QStringLiteral("BarraComandos"));
    marcaTag99(barra);
    barra->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(barra);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);

    auto iconeGrupo = [this](const QString& grupo) {
        if (grupo == QStringLiteral("S A G R E S"))
            return style()->standardIcon(QStyle::SP_DialogSaveButton);
        if (grupo == QStringLiteral("ANEXOS"))
            return style()->standardIcon(QStyle::SP_FileDialogDetailedView);
        if (grupo == QStringLiteral("PLANILHA"))
            return style()->standardIcon(QStyle::SP_FileDialogListView);
        return style()->standardIcon(QStyle::SP_DriveHDIcon);
    };

    // Groups are collected in table order without repeats, so from top to bottom the bar shows S A
    // G R E S, ANEXOS, PLANILHA and LAYOUT COP.
    QStringList grupos;
    for (const DefComando& d : tabelaComandos())
        if (d.lugar == QStringLiteral("barra") && !grupos.contains(d.grupo))
            grupos << d.grupo;

    for (const QString& grupo : grupos) {
        auto* cab = new QToolButton(barra);
        cab->setText(grupo);
        cab->setCheckable(true);
        cab->setFocusPolicy(Qt::NoFocus);
        cab->setToolButtonStyle(Qt::ToolButtonTextOnly);
        cab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        cab->setStyleSheet(QStringLiteral(
            "QToolButton { font-weight: bold; padding: 4px; background: #3b6ea5; color: white; border: 1px solid #244a73; }"
            "QToolButton:checked { background: #244a73; }"));
        marcaTag99(cab);
        connect(cab, &QToolButton::clicked, this, [this, grupo] { abreGrupo(grupo); });
        v->addWidget(cab);

        auto* conteudo = new QWidget(barra);
        auto* vc = new QVBoxLayout(conteudo);
        vc->setContentsMargins(2, 4, 2, 4);
        // Tracks whether the group has any visible command; LAYOUT COP holds only the hidden
        // 4.320, so its header is hidden.
        bool algumVisivel = false;
        for (const DefComando& d : tabelaComandos()) {
            if (d.lugar != QStringLiteral("barra") || d.grupo != grupo)
                continue;
            auto* acao = new QAction(iconeGrupo(grupo), d.caption, this);
            acao->setToolTip(d.hint);
            acao->setStatusTip(d.hint);
            acao->setVisible(!d.oculto);
            algumVisivel = algumVisivel || !d.oculto;
            // d is captured by value, so each lambda keeps its own copy of the table entry.
            connect(acao, &QAction::triggered, this, [this, d] { aoComando(d); });
            m_acoes.insert(d.caption, acao);
            auto* botao = new QToolButton(conteudo);
            botao->setDefaultAction(acao);
            botao->setFocusPolicy(Qt::NoFocus);
            botao->setAutoRaise(true);
            botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            botao->setIconSize(QSize(32, 32));
            botao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            marcaTag99(botao);
            vc->addWidget(botao);
        }
        v->addWidget(conteudo);
        m_conteudoGrupo.insert(grupo, conteudo);
        m_cabecalhoGrupo.insert(grupo, cab);
        cab->setVisible(algumVisivel);
        // Every group starts collapsed; the call to abreGrupo at the end opens the first one.
        conteudo->setVisible(false);
    }
    v->addStretch(1);

    auto* help = new QToolButton(barra);
    help->setObjectName(QStringLiteral("BitHelp"));
    help->setFocusPolicy(Qt::NoFocus);
    help->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    help->setIconSize(QSize(32, 32));
    help->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    marcaTag99(help);
    auto* acaoHelp = new QAction(style()->standardIcon(QStyle::SP_DialogHelpButton), ArquivoDeHelp, this);
    acaoHelp->setToolTip(QStringLiteral("Abrir Arquivo de Ajuda"));
    connect(acaoHelp, &QAction::triggered, this, &TFrmPrincipalPE2013::BitHelpClick);
    m_acoes.insert(ArquivoDeHelp, acaoHelp);
    help->setDefaultAction(acaoHelp);
    v->addWidget(help);

    abreGrupo(QStringLiteral("S A G R E S"));
}

void TFrmPrincipalPE2013::abreGrupo(const QString& grupo)
{
    for (auto it = m_conteudoGrupo.begin(); it != m_conteudoGrupo.end(); ++it) {
        const bool aberto = it.key() == grupo;
        // Only the chosen group's content is shown, and only while its header is visible. Each
        // header is re-checked or unchecked here, so clicking an already open group keeps it open
        // instead of toggling it shut.
        it.value()->setVisible(aberto && !m_cabecalhoGrupo.value(it.key())->isHidden());
        m_cabecalhoGrupo.value(it.key())->setChecked(aberto);
    }
}

void TFrmPrincipalPE2013::criaMenu()
{
    m_menu = new QMenuBar(this);
    m_menu->setObjectName(QStringLiteral("MainMenu1"));
    marcaTag99(m_menu);
    setMenuBar(m_menu);

    // anterior is the previous item of the same menu; it is reset when a new menu starts, so no
    // separator goes before a menu's first item.
    const DefComando* anterior = nullptr;
    QAction* separadorPendente = nullptr;
    for (const DefComando& d : tabelaComandos()) {
        if (d.lugar != QStringLiteral("menu"))
            continue;
        QMenu* menu = m_menus.value(d.grupo);
        if (!menu) {
            menu = m_menu->addMenu(d.grupo);
            marcaTag99(menu);
            m_menus.insert(d.grupo, menu);
            anterior = nullptr;
        }
        // A change of bloco between consecutive items of one menu adds a separator; for example,
        // blocks 1, 1, 2 give one separator between the second and third items.
        if (anterior && anterior->bloco != d.bloco) {
            separadorPendente = menu->addSeparator();
            // A separator next to a hidden item is hidden too.
            separadorPendente->setVisible(!anterior->oculto && !d.oculto);
        }
        auto* acao = menu->addAction(d.caption);
        acao->setVisible(!d.oculto);
        connect(acao, &QAction::triggered, this, [this, d] { aoComando(d); });
        m_acoes.insert(d.caption, acao);
        anterior = &d;
    }
    // A menu whose every item is hidden is hidden itself.
    for (QMenu* menu : std::as_const(m_menus)) {
        bool algum = false;
        for (QAction* a : menu->actions())
            algum = algum || (!a->isSeparator() && a->isVisible());
        menu->menuAction()->setVisible(algum);
    }
}

void TFrmPrincipalPE2013::criaBarraStatus()
{
    auto* barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->setSizeGripEnabled(false);
    setStatusBar(barra);
    // Panel widths in pixels, by panel: FormShow fills panels 0 and 1 with MEXER and CLNT1, panel
    // 2 holds the operator's name, panel 3 the version and panel 4 the fixed credit line.
    const int larguras[NumPaineis] = {70, 300, 130, 130, 200};
    const QString textos[NumPaineis] = {QString(), QString(), QStringLiteral("Master"),
                                        QStringLiteral("versão: xx.xx.xx.xx"),
                                        QStringLiteral("VIV-EZ - Contabilidade Pública Municipal")};
    for (int i = 0; i < NumPaineis; ++i) {
        auto* l = new PainelStatus(textos[i], barra);
        l->setObjectName(QStringLiteral("StatusBar1Painel%1").arg(i));
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        // The credit line, which never changes, is widened as far as its text needs.
        l->largura = i == NumPaineis - 1 ? qMax(larguras[i], l->QLabel::sizeHint().width() + 12) : larguras[i];
        // Permanent, so that the hint of a command never covers the panels.
        barra->addPermanentWidget(l);
        m_paineis << l;
    }
}

QString TFrmPrincipalPE2013::textoPainel(int painel) const
{
    // An index outside the panel list yields an empty string instead of failing.
    return painel >= 0 && painel < m_paineis.size() ? m_paineis[painel]->text() : QString();
}

QAction* TFrmPrincipalPE2013::comando(const QString& caption) const { return m_acoes.value(caption); }

QList<QAction*> TFrmPrincipalPE2013::comandos() const { return m_acoes.values(); }

bool TFrmPrincipalPE2013::comandoVisivel(const QString& caption) const
{
    QAction* a = comando(caption);
    // An action can be visible while its whole menu or side-bar group is hidden, so the table is
    // consulted to check the container too.
    if (!a || !a->isVisible())
        return false;
    for (const DefComando& d : tabelaComandos()) {
        if (d.caption != caption)
            continue;
        if (d.lugar == QStringLiteral("menu"))
            return m_menus.value(d.grupo)->menuAction()->isVisible();
        return !m_cabecalhoGrupo.value(d.grupo)->isHidden();
    }
    return true; // "Sair" and "Arquivo de Help"
}

bool TFrmPrincipalPE2013::executaComando(const QString& caption)
{
    QAction* a = comando(caption);
    // Hidden or disabled commands are refused with false, matching what a user could reach by
    // clicking.
    if (!a || !comandoVisivel(caption) || !a->isEnabled())
        return false;
    a->trigger();
    return true;
}

void TFrmPrincipalPE2013::atualizaComandos()
{
    for (const DefComando& d : tabelaComandos()) {
        // Nada and Interna entries need no factory and are always enabled; the rest depend on a
        // registration, so this must run after registraComandosDoPrograma.
        if (QAction* a = m_acoes.value(d.caption))
            a->setEnabled(d.abertura == Abertura::Nada || d.abertura == Abertura::Interna
                          || comandoRegistrado(d.caption));
    }
}

QMdiSubWindow* TFrmPrincipalPE2013::areaTrabalhoVisivel() const
{
    // Falls back to the last sub-window in activation order when none is current.
    QMdiSubWindow* sw = m_mdi->currentSubWindow();
    if (!sw) {
        const auto lista = m_mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
        if (!lista.isEmpty())
            sw = lista.last();
    }
    return sw && sw->isVisible() ? sw : nullptr;
}

void TFrmPrincipalPE2013::abreAreaTrabalho(QWidget* form)
{
    if (QMdiSubWindow* atual = areaTrabalhoVisivel())
        atual->close();
    // Updates are suspended while the sub-window is added and maximized, so the form is not
    // painted at its normal size first.
    setUpdatesEnabled(false);
    // Both the form and its sub-window delete themselves on close, which is how a work area frees
    // its form.
    form->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sw = m_mdi->addSubWindow(form);
    sw->setAttribute(Qt::WA_DeleteOnClose);
    sw->showMaximized();
    setUpdatesEnabled(true);
}

void TFrmPrincipalPE2013::aoComando(const DefComando& def)
{
    switch (def.abertura) {
    case Abertura::Nada:
        return;
    case Abertura::Interna:
        if (def.caption == Duplicados)
            AcertaCadastrosDuplicadosClick();
        return;
    default:
        break;
    }
    // The gestor table check runs each time this command is chosen, before its form is created.
    if (def.caption == Gestores)
        verificaEstruturaGestores();
    const FabricaForm fabrica = fabricaComando(def.caption);
    if (!fabrica)
        return;
    if (def.abertura == Abertura::AreaTrabalho) {
        if (QMdiSubWindow* atual = areaTrabalhoVisivel())
            atual->close(); // before the new form is created
        // A work-area form is created without an owner; addSubWindow then parents it to the new
        // sub-window.
        if (QWidget* form = fabrica(nullptr))
            abreAreaTrabalho(form);
        return;
    }
    QWidget* form = fabrica(this);
    if (!form)
        return;
    // Only a QDialog is shown: Fundo goes through MostraFormModal and Modal through plain exec.
    // Any other form is deleted without being shown.
    if (auto* dlg = qobject_cast<QDialog*>(form)) {
        if (def.abertura == Abertura::Fundo)
            MostraFormModal(dlg);
        else
            dlg->exec();
    }
    // The form is deleted after the dialog returns, whatever its result, so every call must
    // produce a fresh form from its factory.
    delete form;
}

void TFrmPrincipalPE2013::spSairClick()
{
    // Exit closes the visible work area first; only when none is open does it close the main
    // window.
    if (QMdiSubWindow* sw = areaTrabalhoVisivel()) {
        // The QPointer turns null if close() already deleted the sub-window through
        // WA_DeleteOnClose, and then the delete below does nothing; otherwise the sub-window is
        // deleted here.
        QPointer<QMdiSubWindow> p = sw;
        sw->close();
        delete p.data();
        return;
    }
    close();
}

void TFrmPrincipalPE2013::BitHelpClick() { AbreAjuda(QStringLiteral("::/IDH_Topic30.htm")); }

void TFrmPrincipalPE2013::AcertaCadastrosDuplicadosClick()
{
    const QString pasta = PastaPrograma();
    const QString caminho = pasta + NomeMesclador;
    const QString problema = QStringLiteral("Houve Algum Problema Com o \"Acerta Cadastros Duplicados\" !\n\n")
                             + QString(15, QLatin1Char(' ')) + QStringLiteral("Favor Verificar !!!")
                             + QString(15, QLatin1Char(' '));
    // When the tool is missing, the user is told its file name and the program folder to save it
    // in, and nothing is run.
    if (!QFileInfo::exists(caminho)) {
        Mensagens::informa(QStringLiteral("Atenção"),
                           QStringLiteral("O arquivo Necessário para Execução do Programa não foi Localizado\" !\n\n"
                                          "Arquivo: \"")
                               + NomeMesclador
                               + QStringLiteral("\"\n\nO arquivo pode ser obtido na área de suporte do VIV-EZ.\n\nSalve em: ")
                               + pasta);
        return;
    }
    // A tool that cannot be started is reported, not ignored.
    if (!ExecutaPrograma(caminho))
        Mensagens::informa(QStringLiteral("Atenção"), problema);
}

bool TFrmPrincipalPE2013::verificaEstruturaGestores()
{
    if (!dm)
        return true;
    try {
        Consulta q(dm->Conexao.get());
        // An empty table needs nothing; otherwise only rows with a null or empty UNIDADE trigger
        // the rebuild.
        if (abre(q, QStringLiteral("SELECT COUNT(*) TOT FROM TCEPI_GESTOR")).toInt() <= 0)
            return true;
        if (abre(q, QStringLiteral("SELECT COUNT(*) TOT FROM TCEPI_GESTOR WHERE UNIDADE IS NULL OR UNIDADE = ''")).toInt() <= 0)
            return true;
        Mensagens::texto(QCoreApplication::applicationName(),
                         QStringLiteral("Foi Necessário mudar a Estrutura do Arquivo de Gestores,\n"
                                        "agora os Gestores são cadastros como os Ordenadores de despesa\n"
                                        "por Período e por Unidade Orçamentária, Portanto será necessário refazer esse Cadastro!\n"
                                        "Clique no Botão \"Excluir Todos\""));
        // Deletes every gestor row, not only those without a unit, after the message has been
        // shown.
        executa(q, QStringLiteral("DELETE FROM TCEPI_GESTOR"));
        return true;
    } catch (...) {
        MostraExcecaoAtual();
        return false;
    }
}

bool TFrmPrincipalPE2013::FormShow()
{
    // With no data module nothing is read, and the panels keep their defaults.
    if (!dm)
        return true;
    try {
        // 1. The current year's connection.
        dm->Conexao->Open();
        // 2. Fiscal year, client and the type of the client's own entity.
        Consulta aux(dm->Conexao.get());
        aux.setSQL(QStringLiteral("SELECT TABEMPRESA.TIPO, CADCLI.CLNT1, CADCLI.MEXER FROM CADCLI "
                                  "INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CADCLI.EMPRESA"));
        aux.Open();
        // Only the first row of the join is read; with no rows, panels 0 and 1 stay empty and the
        // entity-type flag is left unchanged.
        if (!aux.IsEmpty()) {
            if (aux.FieldByName(QStringLiteral("TIPO")).AsString() == QStringLiteral("2"))
                MarcaEntidadeTipo2DoPrograma(true);
            m_paineis[0]->setText(aux.FieldByName(QStringLiteral("MEXER")).AsString());
            m_paineis[1]->setText(aux.FieldByName(QStringLiteral("CLNT1")).AsString());
        }
        aux.Close();
        // 3 to 5. Data of older releases brought up to date.
        AcertaDadosAoIniciar(*dm->Conexao);
        return true;
    } catch (...) {
        MostraExcecaoAtual();
        return false;
    }
}
void TFrmPrincipalPE2013::mostraMaximizada()
{
    // The geometry is set to the available area of the window's screen before maximizing; with no
    // screen, only showMaximized runs.
    if (QScreen* tela = screen())
        setGeometry(tela->availableGeometry());
    showMaximized();
}

void TFrmPrincipalPE2013::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // m_mostrada makes FormShow run on the first show only; later shows, such as a restore from
    // minimized, skip it.
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

void TFrmPrincipalPE2013::keyPressEvent(QKeyEvent* e)
{
    // Esc closes the program only when the main window itself has the focus.
    if (e->key() == Qt::Key_Escape) {
        QWidget* foco = QApplication::focusWidget();
        // A null focus widget counts as the window itself, so Esc with nothing focused also closes
        // the program.
        if (!foco || foco == this) {
            close();
            return;
        }
    }
    // Every other key, and Esc while a child has the focus, gets the default handling.
    QMainWindow::keyPressEvent(e);
}

} // namespace vivez
