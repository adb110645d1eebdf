/*
 * Lists one month's commitments, liquidations and payments for one kind of allocation, and prints
 * them as a landscape table. AnexoExtra::calcula first reads each commitment's descriptive
 * columns. It then reads the month's amounts grouped by commitment, sub-commitment and date, and
 * joins the two sets by PKEMP into LinhaAnexoExtra rows. CriaRelatorioAnexoExtra turns those rows
 * into an in-memory table and lays out the header, detail and summary from the fixed column table.
 * PreencheAnexoExtra must run after it to fill the heading and signature texts. The dialog chooses
 * the kind and runs the three functions in that order before showing the preview.
 */
#include "reports/Anexo_EXTRA.h"

#include "data/Conexao.h"
#include "text/UFuncoesTexto.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vivez {

namespace {

// The allocations of each kind (fixed texts of this unit).
QString condicao(TipoEmpenhoExtra tipo)
{
    // This condition is added to both queries of calcula, so the descriptions and the amounts
    // cover the same allocations. Extra-budget and carried-over payables split the EXTRA='S'
    // allocations by whether BALCO starts with 3211, so each such allocation falls into exactly
    // one of the two kinds.
    switch (tipo) {
    case TipoEmpenhoExtra::Orcamentario:
        return QStringLiteral(" AND DESDIS.EXTRA='N'");
    case TipoEmpenhoExtra::ExtraOrcamentario:
        return QStringLiteral(" AND DESDIS.EXTRA='S' AND DESDIS.BALCO NOT LIKE '3211%'");
    case TipoEmpenhoExtra::RestosAPagar:
        return QStringLiteral(" AND DESDIS.EXTRA='S' AND DESDIS.BALCO LIKE '3211%'");
    }
    // Reached only for a value outside the three enumerators; no condition is added then, and both
    // queries take every allocation.
    return QString();
}

} // namespace

QList<LinhaAnexoExtra> AnexoExtra::calcula(Conexao* conexao, int mes, int ano, TipoEmpenhoExtra tipo)
{
    const Periodo periodo = PeriodoDoMes(mes, ano);
    const QString cond = condicao(tipo);
    // The descriptive columns of every commitment up to the end, read once.
    QHash<int, LinhaAnexoExtra> descricao;
    {
        // Reads every commitment up to the period's end, not just the month's. The second query
        // filters on A.DATAE rather than DESPES.DATAE, so its rows may belong to commitments dated
        // before the month.
        Consulta q(conexao);
        q.Unidirecional = true;
        q.setSQL(QStringLiteral("SELECT DESPES.PKEMP, DESPES.TPEM, DESFOR.INSMF, DESFOR.NOME, DESDIS.PODER, "
                                "DESDIS.ORGAO, DESDIS.UNIDADE, DESDIS.FUNCAO, DESDIS.SUBFUNCAO, DESDIS.PROGRAMA, "
                                "DESDIS.PROJATIV, DESPES.ELEMENTO, DESPES.DESDOBRO, DESPES.VINGRUPO, DESPES.VINCODIGO, "
                                "SUBSTRING(DESPES.PRODU FROM 1 FOR 180) FROM DESPES "
                                "INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA "
                                "INNER JOIN DESFOR ON DESFOR.CODIF=DESPES.CODIF WHERE DESPES.DATAE<=:FIM")
                 + cond);
        q.ParamByName(QStringLiteral("FIM")).setAsDate(periodo.fim);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            // Fields are read by position, so these indexes must follow the SELECT list: 0 is
            // PKEMP, 1 is TPEM, and so on up to 15, the first 180 characters of PRODU.
            auto t = [&q](int i) { return q.Fields(i).AsString(); };
            LinhaAnexoExtra d;
            d.tpem = t(1);
            d.insmf = t(2);
            d.nome = t(3);
            d.poder = t(4);
            d.orgao = t(5);
            d.unidade = t(6);
            d.funcao = t(7);
            d.subfuncao = t(8);
            d.programa = t(9);
            d.projativ = t(10);
            d.elemento = t(11);
            d.desdobro = t(12);
            d.vingrupo = t(13);
            d.vincodigo = t(14);
            d.produ = t(15);
            // Keyed by PKEMP; if the joins return a commitment more than once, the last row read
            // replaces the earlier ones.
            descricao.insert(q.Fields(0).AsInteger(), d);
        }
    }
    Consulta q(conexao);
    q.Unidirecional = true;
    // Gives one row per commitment, sub-commitment and date from the start of the month, summing
    // the three amounts of CALCULA_SITUACAO up to the end. The ORDER BY on the commitment number
    // is the order the report prints in; the report does no sort of its own.
    q.setSQL(QStringLiteral("SELECT A.PKEMP, DESPES.NEMPG, A.NUMSUB, A.DATAE, SUM(A.VADEM) V, SUM(A.VALIQ) L, "
                            "SUM(A.VAPAG) P FROM CALCULA_SITUACAO(:FIM) A "
                            "INNER JOIN DESPES ON DESPES.PKEMP=A.PKEMP INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA "
                            "WHERE A.DATAE>=:INICIO")
             + cond
             + QStringLiteral(" GROUP BY A.PKEMP, DESPES.NEMPG, A.NUMSUB, A.DATAE "
                              "ORDER BY DESPES.NEMPG, A.PKEMP, A.DATAE, A.NUMSUB"));
    q.ParamByName(QStringLiteral("FIM")).setAsDate(periodo.fim);
    q.ParamByName(QStringLiteral("INICIO")).setAsDate(periodo.inicio);
    q.Open();
    QList<LinhaAnexoExtra> r;
    for (q.First(); !q.Eof(); q.Next()) {
        const int pkemp = q.Fields(0).AsInteger();
        // A commitment missing from the first query gets a default LinhaAnexoExtra here, so its
        // descriptive columns print empty. One case is a commitment with no matching DESFOR row
        // under the inner join.
        LinhaAnexoExtra l = descricao.value(pkemp);
        l.pkemp = pkemp;
        l.nempg = q.Fields(1).AsString();
        l.numsub = q.Fields(2).AsInteger();
        l.datae = q.Fields(3).AsDate();
        l.v = q.Fields(4).AsDinheiro();
        l.l = q.Fields(5).AsDinheiro();
        l.p = q.Fields(6).AsDinheiro();
        r << l;
    }
    return r;
}

namespace {

// One column of the header, the table and the detail. campo names both the table column and the
// components built from it. valor marks the three amount columns, which are right-aligned and
// formatted as money.
struct Coluna {
    const char* campo;
    const char* titulo;
    double largura;   // 0: the supplier's name, which takes what the others leave
    bool valor;
};

// Each column holds its bold head and its longest value at the detail's
// font: the dates, a CNPJ with its punctuation, the allocation's codes at
// their full length, amounts up to the billions; the supplier's name wraps.
const Coluna Colunas[] = {
    {"NEMPG", "EMP", 11, false},       {"NUMSUB", "SUB", 6, false},          {"TPEM", "TIPO", 6, false},
    {"EMISSAO", "EMISSÃO", 12, false}, {"LIQUIDACAO", "LIQUIDAÇÃO", 15, false}, {"PAGTO", "PAGTO", 12, false},
    {"INSMF", "CPF/CNPJ", 22, false},  {"NOME", "NOME", 0, false},           {"PODER", "ÓRG", 6, false},
    {"ORGAO", "UNID", 6.5, false},     {"FUNCAO", "FUNÇ", 7, false},         {"SUBFUNCAO", "SUB", 6, false},
    {"PROGRAMA", "PROG.", 8, false},   {"PROJATIV", "PROJ.", 8.5, false},    {"ELEMENTO", "ELEM", 7, false},
    {"DESDOBRO", "DESD", 7, false},    {"FONTE", "FONTE", 9, false},         {"V", "EMPENHADO", 19, true},
    {"L", "LIQUIDADO", 19, true},      {"P", "PAGO", 19, true},
};
// The gap between neighbouring columns, counted once per gap: 20 columns give 19 units taken from
// the width before the name column gets the rest.
constexpr double EspacoColunas = 1;

// Heads printed above the column titles. primeira and ultima are inclusive indexes into Colunas,
// so these indexes must change whenever the order of Colunas changes.
const struct {
    const char* titulo;
    int primeira;
    int ultima;
} Grupos[] = {{"EMPENHO", 0, 2}, {"DATA", 3, 5}, {"FORNECEDOR", 6, 7}, {"DOTAÇÃO", 8, 16}, {"VALORES", 17, 19}};

} // namespace

std::unique_ptr<Relatorio> CriaRelatorioAnexoExtra(const QList<LinhaAnexoExtra>& linhas)
{
    auto r = std::make_unique<Relatorio>(QStringLiteral("FRMANEXO_EXTRA"));
    r->tituloJanela = QStringLiteral("Anexo Extra");
    r->papel = Papel::A4;
    r->orientacao = Orientacao::Paisagem;
    // Every horizontal position below is measured from this useful width, so a change of paper or
    // orientation moves every column.
    const double largura = r->larguraUtil();
    Banda& c = r->cabecalhoPagina;
    auto rot = [&c](const QString& nome, double x, double y, double w, const QString& texto, double tam, bool neg,
                    Alinhamento al) -> Componente& {
        return RotuloFormatado(c, nome, x, y, w, 4.5, texto, tam, neg, al);
    };
    rot(QStringLiteral("lblAnexo"), 0, 0, 50, QStringLiteral("ANEXO EXTRA"), 10, true, Alinhamento::Esquerda);
    rot(QStringLiteral("lblEstado"), 50, 0, largura - 100, QStringLiteral("ESTADO DE PERNAMBUCO"), 9, false,
        Alinhamento::Centro);
    rot(QStringLiteral("lblTribunal"), 50, 4.5, largura - 100, QStringLiteral("TRIBUNAL DE CONTAS"), 9, true,
        Alinhamento::Centro);
    // PPNOME and PPMES start empty; PreencheAnexoExtra fills them by name.
    rot(QStringLiteral("PPNOME"), 50, 9, largura - 100, QString(), 10, true, Alinhamento::Centro);
    rot(QStringLiteral("lblTitulo"), 50, 14, largura - 100, QStringLiteral("RELAÇÃO DE EMPENHOS - LIQUIDAÇÕES - PAGAMENTOS"),
        10, true, Alinhamento::Centro);
    Componente& pag = c.adicionaNumeroPagina(QStringLiteral("lblPagina"), largura - 50, 0, 50, 4.5);
    pag.alinhamento = Alinhamento::Direita;
    rot(QStringLiteral("lblMes"), largura - 50, 5, 50, QStringLiteral("MES REFERENTE"), 8, true, Alinhamento::Direita);
    rot(QStringLiteral("PPMES"), largura - 50, 9.5, 50, QString(), 8, false, Alinhamento::Direita);
    c.adicionaLinha(QStringLiteral("linCabecalho"), 0, 20, largura);

    double soma = 0;
    for (const Coluna& k : Colunas)
        soma += k.largura;
    // The fixed widths add up to 206 and the 19 gaps to 19, so the name column gets the useful
    // width minus 225. With a useful width of 277 it would be 52 wide.
    const double larguraNome = largura - soma - EspacoColunas * double(std::size(Colunas) - 1);
    // Replaces the name column's 0 with the width computed above; every other column keeps its
    // fixed width.
    auto larguraDe = [larguraNome](size_t i) { return Colunas[i].largura > 0 ? Colunas[i].largura : larguraNome; };
    std::vector<double> xs;
    double x = 0;
    // xs[i] is the left edge of column i, and each column starts one gap after the previous one
    // ends. So xs[1] is 12 and xs[2] is 19.
    for (size_t i = 0; i < std::size(Colunas); ++i) {
        xs.push_back(x);
        x += larguraDe(i) + EspacoColunas;
    }
    for (const auto& g : Grupos) {
        // A group spans from the left edge of its first column to the right edge of its last, with
        // the gaps included. EMPENHO covers columns 0 to 2, from 0 to 19 + 6 = 25.
        const double gx = xs[size_t(g.primeira)];
        const double gw = xs[size_t(g.ultima)] + larguraDe(size_t(g.ultima)) - gx;
        rot(QStringLiteral("lblGrupo") + QString::fromUtf8(g.titulo), gx, 21, gw, QString::fromUtf8(g.titulo), 7, true,
            Alinhamento::Centro);
    }
    // The same loop creates the header titles and the table's columns, so the table's column order
    // is that of Colunas, with PRODU added last.
    auto t = std::make_shared<TabelaMemoria>();
    for (size_t i = 0; i < std::size(Colunas); ++i) {
        const Coluna& k = Colunas[i];
        rot(QStringLiteral("lbl") + QLatin1String(k.campo), xs[i], 25.5, larguraDe(i), QString::fromUtf8(k.titulo), 6.5,
            true, k.valor ? Alinhamento::Direita : Alinhamento::Esquerda);
        t->adicionaColuna(QLatin1String(k.campo));
    }
    t->adicionaColuna(QStringLiteral("PRODU"));
    c.adicionaLinha(QStringLiteral("linTitulos"), 0, 30.5, largura);
    c.altura = 31;

    // A date shows only under an amount that is not zero. A row committed and paid on the same
    // date but not liquidated shows the date under EMISSÃO and PAGTO and leaves LIQUIDAÇÃO blank.
    auto data = [](const LinhaAnexoExtra& l, Dinheiro valor) {
        return valor.isZero() ? QVariant() : QVariant(l.datae.toString(QStringLiteral("dd/MM/yyyy")));
    };
    // The values must follow the table's column order: the 20 columns of Colunas, then PRODU.
    // FONTE joins VINGRUPO and VINCODIGO with a space.
    for (const LinhaAnexoExtra& l : linhas)
        t->adicionaLinha({l.nempg, l.numsub, l.tpem, data(l, l.v), data(l, l.l), data(l, l.p), l.insmf, l.nome, l.poder,
                          l.orgao, l.funcao, l.subfuncao, l.programa, l.projativ, l.elemento, l.desdobro,
                          l.vingrupo + QLatin1Char(' ') + l.vincodigo, ValorRelatorio(l.v), ValorRelatorio(l.l),
                          ValorRelatorio(l.p), l.produ});
    r->defineDados(t);
    Banda& d = r->detalhe;
    d.altura = 8.5;
    for (size_t i = 0; i < std::size(Colunas); ++i) {
        const Coluna& k = Colunas[i];
        const QString nome = QStringLiteral("db") + QLatin1String(k.campo);
        // Only the name column, the one with width 0, becomes a memo so that it can wrap. The memo
        // is created without a field, so its field is set right after.
        Componente& f = Colunas[i].largura > 0
                          ? d.adicionaCampo(nome, QLatin1String(k.campo), xs[i], 0.3, larguraDe(i), 3.8,
                                            k.valor ? QStringLiteral("#,##0.00") : QString())
                          : d.adicionaMemo(nome, xs[i], 0.3, larguraDe(i), 3.8);
        if (f.tipo == TipoComponente::Memo)
            f.campo = QLatin1String(k.campo);
        f.fonte = FonteRelatorio(6.5);
        if (k.valor)
            f.alinhamento = Alinhamento::Direita;
    }
    // The history goes under the row, and the rule under the history, both
    // moving down when a long name takes more lines.
    Componente& h = d.adicionaMemo(QStringLiteral("dbPRODU"), xs[1], 4.2, largura - xs[1], 3.8);
    h.campo = QStringLiteral("PRODU");
    h.fonte = FonteRelatorio(6.5);
    h.abaixoDe = QStringLiteral("dbNOME");
    Componente& regua = d.adicionaLinha(QStringLiteral("linDetalhe"), 0, 8.3, largura);
    regua.corLinha = QColor(190, 190, 190);
    regua.abaixoDe = QStringLiteral("dbPRODU");

    Banda& s = r->sumario;
    // Each pair holds a label and the table column whose sum it shows.
    const char* totais[][2] = {{"Total Empenhado:", "V"}, {"Total Liquidado:", "L"}, {"Total Pago:", "P"}};
    // Each total on a line of its own, ending where its column ends and
    // wider than it to the left (a sum of the month's rows), its label before it.
    const double larguraTotal = 30;
    // xs[17] equals the useful width minus 59, so the labels end at the useful width minus 71.
    // That is one gap left of the first total box, which starts 11 units left of the EMPENHADO
    // column.
    const double fimRotulos = xs[17] + Colunas[17].largura - larguraTotal - EspacoColunas;
    // Indexes 17 to 19 are V, L and P in Colunas, so moving those columns means changing this loop
    // too.
    for (int i = 0; i < 3; ++i) {
        Componente& k = s.adicionaRotulo(QStringLiteral("lblTotal%1").arg(i + 1), fimRotulos - 40, 2 + i * 4.5, 40, 4.5,
                                         QString::fromUtf8(totais[i][0]));
        k.fonte = FonteRelatorio(8, true);
        k.alinhamento = Alinhamento::Direita;
        const size_t col = size_t(17 + i);
        Componente& v = s.adicionaSoma(QStringLiteral("Tot") + QLatin1String(totais[i][1]), QLatin1String(totais[i][1]),
                                       xs[col] + Colunas[col].largura - larguraTotal, 2 + i * 4.5, larguraTotal, 4.5,
                                       MascaraValor);
        v.fonte = FonteRelatorio(8, true);
        v.alinhamento = Alinhamento::Direita;
    }
    // The signatures start below the three totals, whose last line ends at 2 + 2 × 4.5 + 4.5 =
    // 15.5.
    MontaAssinaturas(s, 16, largura);
    return r;
}

void PreencheAnexoExtra(Relatorio& r, const ClienteRelatorio& c, const QString& mesTexto)
{
    // Sets texts by component name, so it only works after CriaRelatorioAnexoExtra has built the
    // heading.
    r.defineTexto(QStringLiteral("PPNOME"), c.nome);
    r.defineTexto(QStringLiteral("PPMES"), mesTexto);
    const std::pair<const char*, QString> assinaturas[] = {{"nome1", c.nome1}, {"cargo1", c.cargo1},
                                                           {"nome2", c.nome2}, {"cargo2", c.cargo2},
                                                           {"nome3", c.nome3}, {"cargo3", c.cargo3}};
    // Sets the client's three names and roles as the six signature texts, each under its own
    // component name.
    for (const auto& [nome, texto] : assinaturas)
        r.defineTexto(QLatin1String(nome), texto);
}

// Builds the dialog in code, with the budget kind checked by default; the object names match the
// member names.
TFRMANEXO_EXTRA::TFRMANEXO_EXTRA(const Sessao& sessao, QWidget* parent)
    : QDialog(parent), m_sessao(sessao)
{
    setObjectName(QStringLiteral("FRMANEXO_EXTRA"));
    setWindowTitle(QStringLiteral("FRMANEXO_EXTRA"));
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Escolha o Tipo dos Empenhos"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    layout->addWidget(titulo);
    auto* rd = new QGroupBox(this);
    rd->setObjectName(QStringLiteral("rd"));
    auto* lr = new QVBoxLayout(rd);
    rdOrcamentario = new QRadioButton(QStringLiteral("Orçamentários"), rd);
    rdOrcamentario->setObjectName(QStringLiteral("rdOrcamentario"));
    rdExtra = new QRadioButton(QStringLiteral("Extra-Orçamentários"), rd);
    rdExtra->setObjectName(QStringLiteral("rdExtra"));
    rdRestos = new QRadioButton(QStringLiteral("Restos a Pagar"), rd);
    rdRestos->setObjectName(QStringLiteral("rdRestos"));
    rdOrcamentario->setChecked(true);
    lr->addWidget(rdOrcamentario);
    lr->addWidget(rdExtra);
    lr->addWidget(rdRestos);
    layout->addWidget(rd);
    BTNIMPRIME = new QPushButton(QStringLiteral("Imprimir"), this);
    BTNIMPRIME->setObjectName(QStringLiteral("BTNIMPRIME"));
    layout->addWidget(BTNIMPRIME);
    connect(BTNIMPRIME, &QPushButton::clicked, this, &TFRMANEXO_EXTRA::BTNIMPRIMEClick);
}

void TFRMANEXO_EXTRA::BTNIMPRIMEClick()
{
    // Budget is the fallback, so it is chosen whenever neither of the other two buttons is
    // checked.
    const TipoEmpenhoExtra tipo = rdExtra->isChecked()    ? TipoEmpenhoExtra::ExtraOrcamentario
                                  : rdRestos->isChecked() ? TipoEmpenhoExtra::RestosAPagar
                                                          : TipoEmpenhoExtra::Orcamentario;
    const ClienteRelatorio c = ClienteRelatorio::le(&m_sessao.conexao());
    // Tag is passed as the month and the client's year as the year. mesTexto only labels the page,
    // so the rows depend on Tag alone.
    auto r = CriaRelatorioAnexoExtra(AnexoExtra::calcula(&m_sessao.conexao(), Tag, c.ano, tipo));
    PreencheAnexoExtra(*r, c, mesTexto);
    r->visualiza();
    close();
}

} // namespace vivez
