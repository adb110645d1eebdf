/*
 * Produces the bank statement report. The dialog collects a period, either one account or all
 * accounts of one bank, an ordering and two exclusions. `BitBtn1Click` checks the dates and builds
 * a `FiltroExtrato`. `Extrato::calcula` runs the `EXTRATO` procedure joined to `DESCON` and copies
 * each row into a `LinhaExtrato`. `CriaRelatorioExtrato` lays those rows out as a landscape A4
 * report grouped by `CONTA`, and the caller fills the header texts before previewing it. The
 * account and bank edits are checked when the user leaves them and can open the lookups declared
 * in `UBancos.h`.
 */
#include "reports/UExtrato.h"

#include "data/Conexao.h"
#include "platform/CampoTexto.h"
#include "platform/Mensagens.h"
#include "reports/UBancos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vivez {

namespace {
const QString Atencao = QStringLiteral("Atenção");
const QString TituloAplicacao = QStringLiteral("VIV-EZ");
} // namespace

QList<LinhaExtrato> Extrato::calcula(Conexao* conexao, const FiltroExtrato& f)
{
    Consulta q(conexao);
    // The loop below reads each row once, from `First` to `Eof`, so a forward-only query is
    // enough.
    q.Unidirecional = true;
    // When `semCaixa` is set, rows whose `DESCON.BALCO` starts with `3111` are left out by an
    // extra `WHERE` appended after the join.
    q.setSQL(QStringLiteral("SELECT A.*, C.AGENCIA FROM EXTRATO(:CONTA, :BANCO, :INICIO, :FIM, 'A', :ORDEM, :DESCONTOS) A "
                            "INNER JOIN DESCON C ON A.CONTA = C.CONTA")
             + (f.semCaixa ? QStringLiteral(" WHERE C.BALCO NOT LIKE '3111%'") : QString()));
    // A blank account becomes the pattern `%`, so the procedure covers every account. For example,
    // `conta = "  "` passes `%`, while `conta = "12"` passes `12` as it is. The bank is not
    // trimmed: it becomes `%` only when it is exactly empty.
    q.ParamByName(QStringLiteral("CONTA")).setAsString(f.conta.trimmed().isEmpty() ? QStringLiteral("%") : f.conta);
    q.ParamByName(QStringLiteral("BANCO")).setAsString(f.banco.isEmpty() ? QStringLiteral("%") : f.banco);
    q.ParamByName(QStringLiteral("INICIO")).setAsDate(f.inicio);
    q.ParamByName(QStringLiteral("FIM")).setAsDate(f.fim);
    // `ordem` is a single character (the first letter of the form's combo), sent to the procedure
    // as a one-character string.
    q.ParamByName(QStringLiteral("ORDEM")).setAsString(QString(f.ordem));
    // Excluding discounts sends `D`; otherwise an empty string is bound.
    q.ParamByName(QStringLiteral("DESCONTOS")).setAsString(f.semDescontos ? QStringLiteral("D") : QString());
    q.Open();
    QList<LinhaExtrato> r;
    for (q.First(); !q.Eof(); q.Next()) {
        // These helpers read a column by name as text, as an exact amount or as an integer, so
        // each field below is one short call.
        auto t = [&q](const char* n) { return q.FieldByName(QLatin1String(n)).AsString(); };
        auto v = [&q](const char* n) { return q.FieldByName(QLatin1String(n)).AsDinheiro(); };
        auto i = [&q](const char* n) { return q.FieldByName(QLatin1String(n)).AsInteger(); };
        LinhaExtrato l;
        l.nlanc = i("NLANC");
        l.conta = t("CONTA");
        l.cheqn = t("CHEQN");
        l.data = q.FieldByName(QStringLiteral("DATA")).AsDate();
        l.histo = t("HISTO");
        l.debit = v("DEBIT");
        l.credit = v("CREDIT");
        l.saldo = v("SALDO");
        l.ordpg = i("ORDPG");
        l.ordcre = i("ORDCRE");
        l.ntransf = i("NTRANSF");
        l.banco = t("BANCO");
        l.banconome = t("BANCONOME");
        l.balco = t("BALCO");
        l.recur = t("RECUR");
        l.tipo = t("TIPO");
        l.titco = t("TITCO");
        l.saldoa = v("SALDOA");
        l.agencia = t("AGENCIA");
        r << l;
    }
    return r;
}

// Returns the first non-zero number among `ordpg`, `ntransf` and `ordcre`, checked in that order,
// with its prefix. For example, `ordpg = 0` and `ntransf = 42` give `TR 00042`. The width 5 is a
// minimum, so `123456` prints whole. When all three are zero, the result is empty.
QString Extrato::ordem(const LinhaExtrato& l)
{
    auto n = [](const char* prefixo, int numero) {
        return QLatin1String(prefixo) + QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0'));
    };
    if (l.ordpg != 0)
        return n("OP ", l.ordpg);
    if (l.ntransf != 0)
        return n("TR ", l.ntransf);
    if (l.ordcre != 0)
        return n("OC ", l.ordcre);
    return QString();
}

namespace {

// Every label in this report has the same height, 4.2, so callers pass only position, width, text
// and style.
Componente& rotulo(Banda& b, const QString& nome, double x, double y, double w, const QString& texto, double tam = 8,
                   bool negrito = false, Alinhamento al = Alinhamento::Esquerda)
{
    return RotuloFormatado(b, nome, x, y, w, 4.2, texto, tam, negrito, al);
}

// Adds a data-bound field at height 4.2. Any non-empty mask other than `00000` right-aligns the
// field, which covers the amounts and the date. The entry number (`00000`) and unmasked text stay
// left-aligned.
Componente& campo(Banda& b, const QString& nome, const QString& campoNome, double x, double y, double w,
                  const QString& mascara = QString(), bool negrito = false)
{
    Componente& c = b.adicionaCampo(nome, campoNome, x, y, w, 4.2, mascara);
    c.fonte = FonteRelatorio(8, negrito);
    if (!mascara.isEmpty() && mascara != QLatin1String("00000"))
        c.alinhamento = Alinhamento::Direita;
    return c;
}

} // namespace

// Builds the whole report layout: the page header, a `CONTA` group with its header and footer, the
// detail band and the summary. `Nome` and `TITPERIODO` are created empty and are filled by the
// caller through `defineTexto`.
std::unique_ptr<Relatorio> CriaRelatorioExtrato(const QList<LinhaExtrato>& linhas, bool novaPaginaPorConta)
{
    auto r = std::make_unique<Relatorio>(QStringLiteral("Frmextrato"));
    r->tituloJanela = QStringLiteral("Extrato Bancário");
    r->papel = Papel::A4;
    r->orientacao = Orientacao::Paisagem;
    const double largura = r->larguraUtil();
    Banda& c = r->cabecalhoPagina;
    rotulo(c, QStringLiteral("lblEstado"), 45, 0, largura - 90, QStringLiteral("ESTADO DE PERNAMBUCO"), 9, false,
           Alinhamento::Centro);
    rotulo(c, QStringLiteral("lblTribunal"), 45, 4.5, largura - 90, QStringLiteral("TRIBUNAL DE CONTAS"), 9, true,
           Alinhamento::Centro);
    rotulo(c, QStringLiteral("Nome"), 45, 9, largura - 90, QString(), 10, true, Alinhamento::Centro);
    rotulo(c, QStringLiteral("Titulo"), 45, 14, largura - 90, QStringLiteral("EXTRATO DE CONTAS CORRENTES"), 10, true,
           Alinhamento::Centro);
    rotulo(c, QStringLiteral("TITPERIODO"), 45, 19, largura - 90, QString(), 9, false, Alinhamento::Centro);
    // The page number sits in the 45-wide right margin that the centred titles leave free.
    c.adicionaNumeroPagina(QStringLiteral("lblPagina"), largura - 45, 0, 45, 4).alinhamento = Alinhamento::Direita;
    c.adicionaLinha(QStringLiteral("linCabecalho"), 0, 24, largura);
    c.altura = 25;

    // The column order here must match the value order in `adicionaLinha` below, position by
    // position.
    auto t = std::make_shared<TabelaMemoria>(QStringList{
        QStringLiteral("CONTA"), QStringLiteral("NLANC"), QStringLiteral("DATA"), QStringLiteral("ORDEM"),
        QStringLiteral("CHEQN"), QStringLiteral("HISTO"), QStringLiteral("DEBIT"), QStringLiteral("CREDIT"),
        QStringLiteral("SALDO"), QStringLiteral("BANCO"), QStringLiteral("BANCONOME"), QStringLiteral("AGENCIA"),
        QStringLiteral("TITCO"), QStringLiteral("SALDOA")});
    // Rows go in the order of `linhas`. `ORDEM` is computed here by `Extrato::ordem` rather than
    // read from the query, and the amounts are wrapped in `ValorRelatorio`.
    for (const LinhaExtrato& l : linhas)
        t->adicionaLinha({l.conta, l.nlanc, l.data, Extrato::ordem(l), l.cheqn, l.histo, ValorRelatorio(l.debit),
                          ValorRelatorio(l.credit), ValorRelatorio(l.saldo), l.banco, l.banconome, l.agencia, l.titco,
                          ValorRelatorio(l.saldoa)});
    r->defineDados(t);

    // Columns: NLanc, Dtlan, Ordem, Cheque, Histórico, Debito, Crédito, Saldo.
    const double wv = 30;
    // The three amount columns are packed against the right edge: `xDe = largura - 94`, `xCr = xDe
    // + 32` and `xSa = xDe + 64`, so `xSa + wv` equals `largura` exactly. Each column is 30 wide
    // with a 2-wide gap.
    const double xNl = 0, xDt = 18, xOr = 35, xCh = 58, xHi = 74, xDe = largura - 3 * wv - 4, xCr = xDe + wv + 2,
                 xSa = xCr + wv + 2;
    // NLanc and Ordem take the longest entry and order numbers whole.
    const double wNl = xDt - xNl - 1, wDt = xOr - xDt - 1, wOr = xCh - xOr - 1, wHi = xDe - xHi - 2;

    Grupo& g = r->adicionaGrupo(QStringLiteral("GrupoConta"), QStringLiteral("CONTA"));
    // The "Mudar de Pagina" checkbox decides whether each account starts on a new page.
    g.novaPagina = novaPaginaPorConta;
    Banda& gc = g.cabecalho;
    rotulo(gc, QStringLiteral("lblBanco"), 0, 1, 14, QStringLiteral("Banco:"), 8, true);
    campo(gc, QStringLiteral("dbBANCO"), QStringLiteral("BANCO"), 14, 1, 10, QString(), true);
    campo(gc, QStringLiteral("dbBANCONOME"), QStringLiteral("BANCONOME"), 25, 1, 80, QString(), true);
    rotulo(gc, QStringLiteral("lblAgencia"), 110, 1, 16, QStringLiteral("Agência:"), 8, true);
    campo(gc, QStringLiteral("dbAGENCIA"), QStringLiteral("AGENCIA"), 126, 1, 20, QString(), true);
    rotulo(gc, QStringLiteral("lblConta"), 0, 5.5, 14, QStringLiteral("Conta:"), 8, true);
    campo(gc, QStringLiteral("dbCONTA"), QStringLiteral("CONTA"), 14, 5.5, 25, QString(), true);
    rotulo(gc, QStringLiteral("lblTraco"), 39, 5.5, 3, QStringLiteral("-"), 8, true);
    campo(gc, QStringLiteral("dbTITCO"), QStringLiteral("TITCO"), 42, 5.5, 120, QString(), true);
    // Each entry is name, caption, x, width and alignment. The amount captions are right-aligned
    // to sit over their right-aligned fields.
    const std::tuple<const char*, const char*, double, double, Alinhamento> titulos[] = {
        {"lblNLanc", "NLanc", xNl, wNl, Alinhamento::Esquerda}, {"lblDtlan", "Dtlan", xDt, wDt, Alinhamento::Esquerda},
        {"lblOrdem", "Ordem", xOr, wOr, Alinhamento::Esquerda}, {"lblCheque", "Cheque", xCh, 15, Alinhamento::Esquerda},
        {"lblHistorico", "Histórico", xHi, wHi, Alinhamento::Esquerda},
        {"lblDebito", "Debito", xDe, wv, Alinhamento::Direita}, {"lblCredito", "Crédito", xCr, wv, Alinhamento::Direita},
        {"lblSaldo", "Saldo", xSa, wv, Alinhamento::Direita}};
    for (const auto& [nome, texto, x, w, al] : titulos)
        rotulo(gc, QLatin1String(nome), x, 10.5, w, QString::fromUtf8(texto), 8, true, al);
    gc.adicionaLinha(QStringLiteral("linTitulosConta"), 0, 15, largura);
    rotulo(gc, QStringLiteral("lblSaldoAnterior"), xHi, 15.5, wHi, QStringLiteral("Saldo Anterior . . . "), 8, true,
           Alinhamento::Direita);
    // The previous balance is placed under the Saldo column, on the row after the column titles.
    campo(gc, QStringLiteral("dbSALDOA"), QStringLiteral("SALDOA"), xSa, 15.5, wv, MascaraValor, true);
    gc.altura = 20.5;

    Banda& d = r->detalhe;
    d.altura = 4.4;
    // Detail fields start at 0.2 inside a 4.4-high band, leaving a small margin around the
    // 4.2-high fields.
    campo(d, QStringLiteral("dbNLANC"), QStringLiteral("NLANC"), xNl, 0.2, wNl, QStringLiteral("00000"));
    campo(d, QStringLiteral("dbDATA"), QStringLiteral("DATA"), xDt, 0.2, wDt, QStringLiteral("dd/mm/yyyy"));
    campo(d, QStringLiteral("dbORDEM"), QStringLiteral("ORDEM"), xOr, 0.2, wOr);
    campo(d, QStringLiteral("dbCHEQN"), QStringLiteral("CHEQN"), xCh, 0.2, 15);
    campo(d, QStringLiteral("dbHISTO"), QStringLiteral("HISTO"), xHi, 0.2, wHi);
    campo(d, QStringLiteral("dbDEBIT"), QStringLiteral("DEBIT"), xDe, 0.2, wv, MascaraValor);
    campo(d, QStringLiteral("dbCREDIT"), QStringLiteral("CREDIT"), xCr, 0.2, wv, MascaraValor);
    campo(d, QStringLiteral("dbSALDO"), QStringLiteral("SALDO"), xSa, 0.2, wv, MascaraValor);

    Banda& gr = g.rodape;
    // The total line spans only from the Debito column to the right edge.
    gr.adicionaLinha(QStringLiteral("linTotalConta"), xDe, 0.3, largura - xDe);
    rotulo(gr, QStringLiteral("lblTotal"), xHi, 0.8, wHi, QStringLiteral("Total . . "), 8, true, Alinhamento::Direita);
    // Builds a bold, right-aligned sum for the group footer and the summary. The returned pointer
    // is not used by the calls below.
    auto soma = [](Banda& b, const QString& nome, const QString& campoNome, double x, double y, double w) {
        Componente& s = b.adicionaSoma(nome, campoNome, x, y, w, 4.2, MascaraValor);
        s.fonte = FonteRelatorio(8, true);
        s.alinhamento = Alinhamento::Direita;
        return &s;
    };
    soma(gr, QStringLiteral("TotDebit"), QStringLiteral("DEBIT"), xDe, 0.8, wv);
    soma(gr, QStringLiteral("TotCredit"), QStringLiteral("CREDIT"), xCr, 0.8, wv);
    rotulo(gr, QStringLiteral("lblSaldoAtual"), xHi, 5, wHi, QStringLiteral("Saldo Atual . . . "), 8, true,
           Alinhamento::Direita);
    // Saldo Atual uses the `SALDO` field with `TipoCalculo::Ultimo`, unlike the debit and credit
    // totals built by `soma`, which keep `adicionaSoma`'s own calculation.
    Componente& atual = gr.adicionaSoma(QStringLiteral("SaldoAtual"), QStringLiteral("SALDO"), xSa, 5, wv, 4.2, MascaraValor);
    atual.calculo = TipoCalculo::Ultimo;
    atual.fonte = FonteRelatorio(8, true);
    atual.alinhamento = Alinhamento::Direita;
    gr.altura = 11;

    // The grand total carries only debits and credits; no balance is summed across accounts.
    Banda& s = r->sumario;
    s.adicionaLinha(QStringLiteral("linTotalGeral"), xDe, 0.5, largura - xDe);
    rotulo(s, QStringLiteral("lblTotalGeral"), xHi, 1, wHi, QStringLiteral("Total Geral . . "), 8, true,
           Alinhamento::Direita);
    soma(s, QStringLiteral("TotGeralDebit"), QStringLiteral("DEBIT"), xDe, 1, wv);
    soma(s, QStringLiteral("TotGeralCredit"), QStringLiteral("CREDIT"), xCr, 1, wv);
    s.altura = 6;
    // These run after every band is built, because they refer to components by the names given
    // above.
    EncolheTextos(*r, {QStringLiteral("dbCHEQN")});
    QuebraNomes(*r, {QStringLiteral("dbBANCONOME"), QStringLiteral("dbHISTO"), QStringLiteral("dbCHEQN")});
    return r;
}

// ---- the form ------------------------------------------------------------------

namespace {

QLineEdit* editData(QWidget* pai, const QString& nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    // The mask requires digits and shows unfilled positions as `_`. An untouched edit therefore
    // reads `__/__/____`, not an empty string.
    e->setInputMask(QStringLiteral("00/00/0000;_"));
    e->setFixedWidth(90);
    return e;
}

// Treats a masked date edit as empty when nothing but separators is left. For example,
// `__/__/____` loses its underscores and becomes `//`, and a spaced variant `/  /` is accepted as
// empty too.
bool dataVazia(const QString& texto)
{
    QString t = texto;
    t.remove(QLatin1Char('_'));
    t = t.trimmed();
    return t.isEmpty() || t == QLatin1String("/  /") || t == QLatin1String("//");
}

} // namespace

TFrmextrato::TFrmextrato(const Sessao& sessao, QWidget* parent)
    : QDialog(parent), m_sessao(sessao)
{
    setObjectName(QStringLiteral("Frmextrato"));
    setWindowTitle(QStringLiteral("Extrato Bancário"));
    auto* layout = new QVBoxLayout(this);

    auto* grpPeriodo = new QGroupBox(QStringLiteral("PERIODO"), this);
    auto* lp = new QHBoxLayout(grpPeriodo);
    DataInicial = editData(grpPeriodo, QStringLiteral("DataInicial"));
    DataFinal = editData(grpPeriodo, QStringLiteral("DataFinal"));
    lp->addWidget(new QLabel(QStringLiteral("De:"), grpPeriodo));
    lp->addWidget(DataInicial);
    lp->addWidget(new QLabel(QStringLiteral("Até:"), grpPeriodo));
    lp->addWidget(DataFinal);
    lp->addStretch();
    layout->addWidget(grpPeriodo);

    auto* grpTipo = new QGroupBox(QStringLiteral("TIPO DE EXTRATO"), this);
    auto* lt = new QVBoxLayout(grpTipo);
    checkconta = new QRadioButton(QStringLiteral("Conta Numero..."), grpTipo);
    checkconta->setObjectName(QStringLiteral("checkconta"));
    // Account mode is the default, so the bank panel is disabled further down to match.
    checkconta->setChecked(true);
    pnlConta = new QWidget(grpTipo);
    pnlConta->setObjectName(QStringLiteral("pnlConta"));
    auto* lc = new QHBoxLayout(pnlConta);
    lc->addWidget(new QLabel(QStringLiteral("Conta"), pnlConta));
    editconta = new QLineEdit(pnlConta);
    editconta->setObjectName(QStringLiteral("editconta"));
    LimitaTamanho(editconta, 12, QStringLiteral("Conta"));
    lc->addWidget(editconta);
    btnconsulta = new QPushButton(QStringLiteral("..."), pnlConta);
    btnconsulta->setObjectName(QStringLiteral("btnconsulta"));
    lc->addWidget(btnconsulta);
    checkbanco = new QRadioButton(QStringLiteral("Contas do Banco..."), grpTipo);
    checkbanco->setObjectName(QStringLiteral("checkbanco"));
    pnlBanco = new QWidget(grpTipo);
    pnlBanco->setObjectName(QStringLiteral("pnlBanco"));
    auto* lb = new QHBoxLayout(pnlBanco);
    lb->addWidget(new QLabel(QStringLiteral("Banco"), pnlBanco));
    editbanco = new QLineEdit(pnlBanco);
    editbanco->setObjectName(QStringLiteral("editbanco"));
    LimitaTamanho(editbanco, 3, QStringLiteral("Banco"));
    lb->addWidget(editbanco);
    btnconsultabancos = new QPushButton(QStringLiteral("..."), pnlBanco);
    btnconsultabancos->setObjectName(QStringLiteral("btnconsultabancos"));
    lb->addWidget(btnconsultabancos);
    pnlBanco->setEnabled(false);
    lt->addWidget(checkconta);
    lt->addWidget(pnlConta);
    lt->addWidget(checkbanco);
    lt->addWidget(pnlBanco);
    layout->addWidget(grpTipo);

    auto* lo = new QHBoxLayout;
    lo->addWidget(new QLabel(QStringLiteral("Ordem"), this));
    chordem = new QComboBox(this);
    chordem->setObjectName(QStringLiteral("chordem"));
    chordem->addItems({QStringLiteral("Cheque"), QStringLiteral("Valor")});
    lo->addWidget(chordem);
    lo->addStretch();
    layout->addLayout(lo);
    chpage = new QCheckBox(QStringLiteral("Mudar de Pagina na mudança  de conta"), this);
    chpage->setObjectName(QStringLiteral("chpage"));
    CHCAIXA = new QCheckBox(QStringLiteral("Não Mostrar Tesouraria/Caixa"), this);
    CHCAIXA->setObjectName(QStringLiteral("CHCAIXA"));
    checkdesconto = new QCheckBox(QStringLiteral("Não Mostrar Lançamentos de Descontos (Conta caixa)"), this);
    checkdesconto->setObjectName(QStringLiteral("checkdesconto"));
    layout->addWidget(chpage);
    layout->addWidget(CHCAIXA);
    layout->addWidget(checkdesconto);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("&Imprimir"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addWidget(BitBtn1);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);

    connect(checkconta, &QRadioButton::clicked, this, &TFrmextrato::checkcontaClick);
    connect(checkbanco, &QRadioButton::clicked, this, &TFrmextrato::checkbancoClick);
    // `m_saidas` calls these when focus leaves the edit, which is where a typed account or bank
    // gets checked.
    m_saidas.aoSair(editconta, [this] { editcontaExit(); });
    m_saidas.aoSair(editbanco, [this] { editbancoExit(); });
    connect(btnconsulta, &QPushButton::clicked, this, &TFrmextrato::btnconsultaClick);
    connect(btnconsultabancos, &QPushButton::clicked, this, &TFrmextrato::btnconsultabancosClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmextrato::BitBtn1Click);
    // Fechar ends the dialog with result 2; nothing in this form ends it with 1.
    connect(btnFechar, &QPushButton::clicked, this, [this] { done(2); });
    // The listed widgets route their key presses through `eventFilter` below.
    for (QWidget* w : std::initializer_list<QWidget*>{DataInicial, DataFinal, checkconta, checkbanco, editconta, editbanco})
        w->installEventFilter(this);
}

void TFrmextrato::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Focus is set after the base show, so the period is always the first thing to type.
    DataInicial->setFocus();
}

// F1 on the account or bank edit opens the matching lookup. Return, Enter and Down move to the
// next widget, and Up moves to the previous one. Handled keys return true, so they never reach the
// widget or the dialog's default button. All other events go to the base filter.
bool TFrmextrato::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F1 && o == editconta) {
            btnconsultaClick();
            return true;
        }
        if (k->key() == Qt::Key_F1 && o == editbanco) {
            btnconsultabancosClick();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFrmextrato::checkcontaClick()
{
    // The radio buttons only enable or disable the panels. The hidden panel keeps its text, and
    // `BitBtn1Click` reads only the panel of the checked mode.
    pnlConta->setEnabled(true);
    pnlBanco->setEnabled(false);
    editconta->setFocus();
}

void TFrmextrato::checkbancoClick()
{
    pnlConta->setEnabled(false);
    pnlBanco->setEnabled(true);
    editbanco->setFocus();
}

void TFrmextrato::editcontaExit()
{
    // An empty account is allowed: it later becomes `%`, meaning every account.
    if (editconta->text().isEmpty())
        return;
    Consulta q(&m_sessao.conexao());
    q.setSQL(QStringLiteral("SELECT CONTA FROM DESCON WHERE CONTA = :CONTA"));
    q.ParamByName(QStringLiteral("CONTA")).setAsString(editconta->text());
    q.Open();
    // The match must be exact; an unknown account opens the account lookup instead of an error.
    if (q.IsEmpty())
        btnconsultaClick();
}

void TFrmextrato::editbancoExit()
{
    if (editbanco->text().isEmpty())
        return;
    Consulta q(&m_sessao.conexao());
    q.setSQL(QStringLiteral("SELECT NOME FROM BANCOS WHERE BANCO = :BANCO"));
    q.ParamByName(QStringLiteral("BANCO")).setAsString(editbanco->text());
    q.Open();
    // An unknown bank asks whether to look one up. Whether or not the user accepts, focus returns
    // to the bank edit.
    if (q.IsEmpty()) {
        if (Mensagens::confirma(Atencao, QStringLiteral("Banco não cadastrado! Deseja cadastrar?"), false))
            btnconsultabancosClick();
        editbanco->setFocus();
    }
}

void TFrmextrato::btnconsultaClick()
{
    TFrmpesqconta f(m_sessao.conexao(), this);
    // The code is copied only on result 1 with an open, non-empty dataset, taken from its current
    // row. Otherwise the typed text stays. Focus returns to the edit in both cases.
    if (f.exec() == 1 && f.cdsLocDescon.Active() && !f.cdsLocDescon.IsEmpty())
        editconta->setText(f.cdsLocDescon.FieldByName(QStringLiteral("CONTA")).AsString());
    editconta->setFocus();
}

void TFrmextrato::btnconsultabancosClick()
{
    TFRMBancos f(m_sessao.conexao(), this);
    // Unlike the account lookup, cancelling or getting no row clears the bank edit.
    if (f.exec() == 1 && f.cdsBancos.Active() && !f.cdsBancos.IsEmpty())
        editbanco->setText(f.cdsBancos.FieldByName(QStringLiteral("BANCO")).AsString());
    else
        editbanco->clear();
}

void TFrmextrato::BitBtn1Click()
{
    // Emptiness is checked first, with a gentler message; parsing comes after.
    if (dataVazia(DataInicial->text())) {
        Mensagens::informa(TituloAplicacao, QStringLiteral("Entre com a data inicial"));
        DataInicial->setFocus();
        return;
    }
    if (dataVazia(DataFinal->text())) {
        Mensagens::informa(TituloAplicacao, QStringLiteral("Entre com a data final"));
        DataFinal->setFocus();
        return;
    }
    FiltroExtrato f;
    // The dates are read in the edits' own day/month/year layout and reach the
    // procedure as dates, whatever the machine's date format.
    for (auto [edit, data] : {std::pair{DataInicial, &f.inicio}, std::pair{DataFinal, &f.fim}}) {
        *data = QDate::fromString(edit->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
        // A filled but impossible date, such as `31/02/2023`, fails here, and the user is sent
        // back to that edit.
        if (!data->isValid()) {
            Mensagens::erro(TituloAplicacao, QStringLiteral("'%1' is not a valid date").arg(edit->text()));
            edit->setFocus();
            return;
        }
    }
    // Only the checked mode fills its field. The other stays empty, so `calcula` turns it into
    // `%`.
    if (checkconta->isChecked())
        f.conta = editconta->text().trimmed();
    else
        f.banco = editbanco->text();
    // The combo always holds `Cheque` or `Valor`, so `at(0)` yields `C` or `V`.
    f.ordem = chordem->currentText().at(0);
    f.semDescontos = checkdesconto->isChecked();
    f.semCaixa = CHCAIXA->isChecked();
    const QList<LinhaExtrato> linhas = Extrato::calcula(&m_sessao.conexao(), f);
    // When the query returns nothing, no report is built.
    if (linhas.isEmpty()) {
        Mensagens::informa(TituloAplicacao, QStringLiteral("Não existe movimentação no periodo especificado!"));
        return;
    }
    auto r = CriaRelatorioExtrato(linhas, chpage->isChecked());
    // `Nome` and `TITPERIODO` were left empty by `CriaRelatorioExtrato` and are set here. The
    // period text uses the edits' text exactly as typed.
    r->defineTexto(QStringLiteral("Nome"), ClienteRelatorio::le(&m_sessao.conexao()).nome);
    r->defineTexto(QStringLiteral("TITPERIODO"),
                   QStringLiteral("Periodo de ") + DataInicial->text() + QStringLiteral(" ate ") + DataFinal->text());
    r->visualiza();
}

} // namespace vivez
