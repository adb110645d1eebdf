/*
 * Produces the extra-budget account listings for revenue (TC-17) and for expense (TC-18). calcula
 * sums the CONDIA debits and credits per account key twice, once for the entries before the start
 * date and once for the period. It then walks the account list and turns each key's two sums into
 * the previous balance, the entries, the write-offs and the current balance. The shared dialog
 * chooses the annex through its receita flag, reads the "Só Inscrição" choice and runs calcula and
 * the report in turn over the DTAINICIO to DTAFIM period, so both strings must be set before
 * printing.
 */
#include "reports/Anexo_XVII.h"

#include "data/Conexao.h"
#include "reports/FechamentoAnexo.h"
#include "reports/LinhasDaConsulta.h"
#include "reports/TabelaValores.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vivez {

namespace {

// Revenue accounts are also listed per company, so one BALCO under two companies gives two rows.
// The expense lists carry no company and match the sums keyed with 0.
const char* const kContasReceita =
    "select distinct balco, titco, coalesce(empresa, 0) as empresa  from condia where (balco like '313%' or balco "
    "like '321%' or balco like '322%' or balco like '323%' or balco like '324%')";
const char* const kContasDespesa = "select distinct balco, titco  from condia where ((balco like '313%'))";
// With "Só Inscrição", the expense list keeps only accounts that have a row with a positive debit.
// It draws on the same wider set of prefixes that revenue uses.
const char* const kContasDespesaInscricao =
    "select distinct balco, titco from condia where ((debit>0) and (balco like '313%' or balco like '321%' or balco "
    "like '322%' or balco like '323%' or balco like '324%'))";

// Joins account and company so that the sums of different companies stay apart. For example,
// account "3131" of company 2 gives "3131|2", and every expense key ends in "|0".
QString chave(const QString& balco, int empresa) { return balco + QLatin1Char('|') + QString::number(empresa); }

struct Somas {
    Dinheiro debito, credito;
};

// Per account key, the debits and credits of the entries the condition picks.
QHash<QString, Somas> somas(Conexao* conexao, bool receita, const QString& condicao, const QDate& inicio,
                            const QDate* fim)
{
    // For expense the second column is the literal 0, so GROUP BY 1, 2 merges all companies of an
    // account into one sum.
    const QString empresa = receita ? QStringLiteral("COALESCE(EMPRESA, 0)") : QStringLiteral("0");
    Consulta q(conexao);
    q.Unidirecional = true;
    // Every CONDIA account is summed, not only the listed prefixes; keys that the account list
    // never asks for are simply unused.
    q.setSQL(QStringLiteral("SELECT BALCO, %1, SUM(CAST(DEBIT AS NUMERIC(14,2))), SUM(CAST(CREDI AS NUMERIC(14,2))) "
                            "FROM CONDIA WHERE %2 GROUP BY 1, 2")
                 .arg(empresa, condicao));
    q.ParamByName(QStringLiteral("INICIO")).setAsDate(inicio);
    // Only the period condition uses :FIM, so FIM is bound only when fim is given. Both conditions
    // use :INICIO.
    if (fim)
        q.ParamByName(QStringLiteral("FIM")).setAsDate(*fim);
    q.Open();
    QHash<QString, Somas> h;
    for (q.First(); !q.Eof(); q.Next())
        h.insert(chave(q.Fields(0).AsString(), q.Fields(1).AsInteger()), {q.Fields(2).AsDinheiro(), q.Fields(3).AsDinheiro()});
    return h;
}

} // namespace

QList<ContaAnalitica> AnexoXVII::calcula(Conexao* conexao, bool receita, bool soInscricao, const QDate& inicio,
                                         const QDate& fim)
{
    // The before-period condition is strict and the period condition includes both ends, so each
    // entry up to fim falls in exactly one of the two maps.
    const QHash<QString, Somas> anteriores = somas(conexao, receita, QStringLiteral("DATAE < :INICIO"), inicio, nullptr);
    const QHash<QString, Somas> movimento =
        somas(conexao, receita, QStringLiteral("DATAE >= :INICIO AND DATAE <= :FIM"), inicio, &fim);

    Consulta q(conexao);
    q.Unidirecional = true;
    const char* contas = receita ? kContasReceita : soInscricao ? kContasDespesaInscricao : kContasDespesa;
    q.setSQL(QString::fromLatin1(contas) + QStringLiteral(" order by 1, 2"));
    return LinhasDaConsulta<ContaAnalitica>(q, [&](const Consulta& q) {
        ContaAnalitica c;
        c.balco = q.Fields(0).AsString();
        c.titco = q.Fields(1).AsString();
        c.empresa = receita ? q.Fields(2).AsInteger() : 0;
        const QString k = chave(c.balco, c.empresa);
        // An account with no entries in a map gets a default Somas from QHash::value.
        const Somas ant = anteriores.value(k);
        const Somas mov = movimento.value(k);
        // Revenue accounts grow by credits and shrink by debits, and expense accounts the other
        // way round. With "Só Inscrição", the previous balance ignores the reducing side and the
        // current one ignores the write-offs. Revenue example: before the period, credits 1000 and
        // debits 400; within it, credits 200 and debits 100. Normally this gives anterior 600,
        // inscricao 200, baixa 100 and atual 700. With "Só Inscrição" it gives anterior 1000 and
        // atual 1200, while baixa still holds 100.
        if (receita) {
            c.anterior = soInscricao ? ant.credito : ant.credito - ant.debito;
            c.inscricao = mov.credito;
            c.baixa = mov.debito;
        } else {
            c.anterior = soInscricao ? ant.debito : ant.debito - ant.credito;
            c.inscricao = mov.debito;
            c.baixa = mov.credito;
        }
        c.atual = soInscricao ? c.anterior + c.inscricao : c.anterior + c.inscricao - c.baixa;
        return c;
    });
}

std::unique_ptr<Relatorio> CriaRelatorioAnexoXVII(bool receita, bool soInscricao, const QList<ContaAnalitica>& contas)
{
    const QString anexo = receita ? QStringLiteral("ANEXO TC-17") : QStringLiteral("ANEXO TC-18");
    auto r = NovoRelatorioAnexo(receita ? QStringLiteral("FrmAnexo_XVII") : QStringLiteral("FrmAnexo_XVIII"), anexo,
                                receita ? QStringLiteral("RELAÇÃO ANALÍTICA DE RECEITA EXTRA-ORÇAMENTÁRIA")
                                        : QStringLiteral("RELAÇÃO ANALÍTICA DE DESPESA EXTRA-ORÇAMENTÁRIA"));
    const double largura = r->larguraUtil();
    const double y = r->cabecalhoPagina.altura;
    const double w = 28;
    // Four 28-wide value columns fill the right edge. The specification title spans everything to
    // their left: code is 16 wide, and name runs from 17 to 2 units short of the values.
    const double x0 = largura - 4 * w;
    MontaTitulosAnexo(
        *r, y,
        {{QStringLiteral("lblEspecificacao"), QStringLiteral("Especificação"), 0, y + 1, x0 - 2},
         {QStringLiteral("lblCodigo"), QStringLiteral("Código"), 0, y + 5, 16, Alinhamento::Esquerda},
         {QStringLiteral("lblNomeConta"), QStringLiteral("Nome da Conta"), 17, y + 5, x0 - 19, Alinhamento::Esquerda},
         {QStringLiteral("lblAnterior"), QStringLiteral("Mês Anterior"), x0, y + 3, w, Alinhamento::Direita},
         {QStringLiteral("lblVariacao"), QStringLiteral("Variação"), x0 + w, y + 1, 2 * w},
         {QStringLiteral("lblInscricao"), QStringLiteral("Inscrição"), x0 + w, y + 5, w, Alinhamento::Direita},
         {QStringLiteral("lblBaixa"), QStringLiteral("Baixa"), x0 + 2 * w, y + 5, w, Alinhamento::Direita},
         {QStringLiteral("lblAtual"), QStringLiteral("Mês Atual"), x0 + 3 * w, y + 3, w, Alinhamento::Direita}});

    TabelaValores tabela(
        {QStringLiteral("balco"), QStringLiteral("titco")},
        {QStringLiteral("Anterior"), QStringLiteral("Inscricao"), QStringLiteral("Baixa"), QStringLiteral("Atual")});
    for (const ContaAnalitica& c : contas)
        tabela.adiciona({c.balco, c.titco}, {c.anterior, c.inscricao, c.baixa, c.atual});
    Banda& d = r->detalhe;
    d.altura = 4.2;
    d.adicionaCampo(QStringLiteral("dbbalco"), QStringLiteral("balco"), 0, 0, 16, 4);
    d.adicionaCampo(QStringLiteral("dbtitco"), QStringLiteral("titco"), 17, 0, x0 - 19, 4);
    Banda& s = r->sumario;
    s.adicionaLinha(QStringLiteral("linTotal"), 0, 0.5, largura);
    s.adicionaRotulo(QStringLiteral("lblTotais"), 0, 1.5, 40, 4, QStringLiteral("TOTAIS")).fonte.negrito = true;
    tabela.monta(*r, x0, w);
    // "Só Inscrição": no write-off column.
    for (const char* nome : {"lblBaixa", "dbBaixa", "lblSomaBaixa"})
        r->defineVisivel(QLatin1String(nome), !soInscricao);
    // Always added, with text only for an empty list, at 6.5 below the totals, so the summary
    // height of 12 holds in both cases before the closing block.
    Componente& vazio = s.adicionaRotulo(QStringLiteral("lblSemMovimento"), 0, 6.5, largura, 5,
                                         contas.isEmpty() ? QStringLiteral("Sem Movimento no Período") : QString());
    vazio.alinhamento = Alinhamento::Centro;
    vazio.fonte.negrito = true;
    s.altura = 12;
    MontaFechamento(s, 12, largura);
    QuebraNomes(*r, {QStringLiteral("dbtitco")});
    return r;
}

TFrmAnexo_XVII::TFrmAnexo_XVII(const Sessao& sessao, QWidget* parent, bool receita)
    : QDialog(parent)
    , m_sessao(sessao)
    , m_receita(receita)
{
    // objectName is later passed to VisualizaRelatorio, so it follows the annex just as the report
    // names do.
    setObjectName(receita ? QStringLiteral("FrmAnexo_XVII") : QStringLiteral("FrmAnexo_XVIII"));
    setWindowTitle(receita ? QStringLiteral("ANEXO TC-17") : QStringLiteral("ANEXO TC-18"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(receita ? QStringLiteral("  Receitas Extra-orçamentárias")
                                      : QStringLiteral("  Despesas Extra-orçamentárias"),
                              this);
    titulo->setObjectName(QStringLiteral("Panel1"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(12);
    titulo->setFont(f);
    layout->addWidget(titulo);
    RadioGroup1 = new QGroupBox(QStringLiteral(" Processar: "), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* lr = new QHBoxLayout(RadioGroup1);
    rbSoInscricao = new QRadioButton(QStringLiteral("Só Inscrição"), RadioGroup1);
    rbSoInscricao->setObjectName(QStringLiteral("rbSoInscricao"));
    rbInscricaoBaixa = new QRadioButton(QStringLiteral("Inscrição e Baixa"), RadioGroup1);
    rbInscricaoBaixa->setObjectName(QStringLiteral("rbInscricaoBaixa"));
    // "Inscrição e Baixa" starts checked, so printing without making a choice gives the full
    // balances.
    rbInscricaoBaixa->setChecked(true);
    lr->addWidget(rbSoInscricao);
    lr->addWidget(rbInscricaoBaixa);
    layout->addWidget(RadioGroup1);
    auto* botoes = new QHBoxLayout;
    BitImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    BitImprimir->setObjectName(QStringLiteral("BitImprimir"));
    BitFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BitFechar->setObjectName(QStringLiteral("BitFechar"));
    botoes->addStretch();
    botoes->addWidget(BitImprimir);
    botoes->addWidget(BitFechar);
    layout->addLayout(botoes);
    // Fechar rejects, while printing ends in accept, so a caller can tell a printed run from a
    // closed dialog by the dialog's result code.
    connect(BitImprimir, &QPushButton::clicked, this, [this] { BitImprimirClick(); });
    connect(BitFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmAnexo_XVII::BitImprimirClick()
{
    // The guard's destructor calls accept whenever the function is left, whether normally or by an
    // exception unwinding through it.
    struct Fecha {
        QDialog* d;
        ~Fecha() { d->accept(); }
    } fecha{this};
    // Read once and passed to both calcula and the report, so the figures and the hidden write-off
    // column agree.
    const bool soInscricao = rbSoInscricao->isChecked();
    const ClienteRelatorio cliente = ClienteRelatorio::le(&m_sessao.conexao());
    auto r = CriaRelatorioAnexoXVII(m_receita, soInscricao,
                                    AnexoXVII::calcula(&m_sessao.conexao(), m_receita, soInscricao,
                                                       DataDoPeriodo(DTAINICIO), DataDoPeriodo(DTAFIM)));
    PreencheFechamento(*r, cliente);
    VisualizaRelatorio(*r, objectName(), cliente, MesRefPeriodo(DTAINICIO, DTAFIM));
}

// The TC-18 dialog is the same dialog with receita false.
TFrmAnexo_XVIII::TFrmAnexo_XVIII(const Sessao& sessao, QWidget* parent)
    : TFrmAnexo_XVII(sessao, parent, false)
{
}

} // namespace vivez
