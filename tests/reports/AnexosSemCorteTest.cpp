// Every report of the annex menu laid out from rows whose values fill their
// columns: codes at full length, the longest names, amounts in the hundreds
// of millions and negative ones. Nothing may be cut or run over its
// neighbour.
#include "common/TextoInteiro.h"
#include "platform/report/MedidorTexto.h"
#include "reports/Anexo_I.h"
#include "reports/Anexo_II.h"
#include "reports/Anexo_IV.h"
#include "reports/Anexo_IX.h"
#include "reports/Anexo_Oficio.h"
#include "reports/Anexo_VI.h"
#include "reports/Anexo_VII.h"
#include "reports/Anexo_VIII.h"
#include "reports/Anexo_X.h"
#include "reports/Anexo_XII.h"
#include "reports/Anexo_XIV.h"
#include "reports/Anexo_XVI.h"
#include "reports/Anexo_XVII.h"
#include "reports/FunPrev.h"
#include "reports/UExtrato.h"

#include <gtest/gtest.h>

using namespace vivez;

namespace {

// A name of `n` characters, as the longest names of a column run.
QString nome(int n, const QString& inicio = QStringLiteral("MANUTENÇÃO"))
{
    // Appends the phrase to the start until the text reaches n characters, then cuts it to exactly
    // n. For nome(60): 10 + 39 = 49 is still short, 88 is not, and left(60) cuts into the second
    // copy. A start already longer than n is cut to n.
    QString t = inicio;
    while (t.size() < n)
        t += QStringLiteral(" DAS AÇÕES DE EDUCAÇÃO BÁSICA MUNICIPAL");
    return t.left(n);
}

// Amounts as wide as they come: hundreds of millions, and negative.
Dinheiro grande(int i = 0) { return *Dinheiro::DeTexto(QStringLiteral("888888888.88")) - Dinheiro::DeEscalado(i, 2); }
// The negative of grande(i), so the minus sign makes the widest amount one character wider.
Dinheiro negativo(int i = 0) { return -grande(i); }

// The longest unit of a power and organ, with its economic category: the
// fields the expense annexes' lines share under the same names.
template <class Linha>
void unidadeLonga(Linha& l)
{
    // Each field at the longest form its column takes: a ten-digit unit code, 60-character power
    // and organ names, an 80-character unit name and the full economic category.
    l.codlo = QStringLiteral("0200100001");
    l.poder = QStringLiteral("2");
    l.nomePoder = nome(60);
    l.orgao = QStringLiteral("02");
    l.nomeOrgao = nome(60);
    l.nomeUnidade = nome(80);
    l.catec = QStringLiteral("3.3.90.39.99.99.99.9");
}

// The longest function, sub-function, programme and action codes, and the
// highest budget line number.
template <class Linha>
void programaLongo(Linha& l)
{
    // cfpro joins the function, sub-function, programme and action set here, plus a last group of
    // four zeros, so the full-length code carries all of them.
    l.funcao = QStringLiteral("04");
    l.projativ = QStringLiteral("2004");
    l.cfpro = QStringLiteral("04.122.0003.2004.0000");
    l.subfuncao = QStringLiteral("122");
    l.programa = QStringLiteral("0003");
    l.ficha = 99999;
}

// Heading and signature data with every name at its longest: the municipality at 80 characters,
// the three signatories at 40, their titles at 30 and the city at 40.
ClienteRelatorio cliente()
{
    ClienteRelatorio c;
    c.nome = nome(80, QStringLiteral("PREFEITURA MUNICIPAL DE"));
    c.ano = 2013;
    c.nome1 = nome(40, QStringLiteral("CONTADOR"));
    c.cargo1 = nome(30, QStringLiteral("CONTADOR CRC"));
    c.nome2 = nome(40, QStringLiteral("PREFEITO"));
    c.cargo2 = nome(30, QStringLiteral("PREFEITO"));
    c.nome3 = nome(40, QStringLiteral("TESOUREIRO"));
    c.cargo3 = nome(30, QStringLiteral("TESOUREIRO"));
    c.cidade = nome(40, QStringLiteral("SANTA"));
    return c;
}

// One report of the menu: its name, used as the trace of any failure, and a factory that builds it
// from the synthetic rows.
struct Caso {
    const char* relatorio;
    std::function<std::unique_ptr<Relatorio>()> cria;
};

// The list is built once, on the first call, and kept. Each factory builds a fresh report every
// time it is called.
const QList<Caso>& casos()
{
    static const QList<Caso> lista = {
        {"TC-01", [] {
             Balancete b;
             // Three lines whose amounts differ only by grande's offset i. The name has a
             // six-blank indent, so both the indent and the 60 characters must fit.
             for (int i = 0; i < 3; ++i)
                 b.receita << LinhaBalancete{QStringLiteral("411212"), QStringLiteral("      ") + nome(60),
                                             {grande(i), negativo(i), grande(i)}};
             // The expense side takes the same lines, so both halves are filled at full width.
             b.despesa = b.receita;
             b.totalReceita = grande();
             b.totalDespesa = negativo();
             return CriaRelatorioAnexoI(b, true);
         }},
        {"TC-02", [] {
             BalanceteReceita b;
             b.niveis << NivelReceita{QStringLiteral("1112.04.31.00"), nome(100), grande(), negativo(), grande(1)};
             b.totalPrevisto = grande();
             b.totalMes = negativo();
             b.totalAtual = grande(1);
             return CriaRelatorioAnexoII(b);
         }},
        {"TC-03", [] {
             MetasArrecadacao m;
             m.bimestre = 6;
             MetaReceita c;
             c.codre = QStringLiteral("1112.04.31.00.00");
             c.nomre = nome(100);
             c.previsto = grande();
             c.metaAno = negativo();
             // Every bimester cell holds the same wide amount.
             c.bim.fill(grande(2));
             c.arrecBim = negativo(3);
             c.arrecAno = grande(4);
             m.contas << c;
             m.resumo << ResumoBimestre{QStringLiteral("6º Bimestre"), grande(), negativo(), grande()};
             return CriaRelatorioAnexoIII(m);
         }},
        {"TC-04", [] {
             ContaExtra c{QStringLiteral("313101"), nome(60), grande(), negativo(), grande(1), negativo(1)};
             return CriaRelatorioAnexoIV({c, c});
         }},
        {"TC-05", [] {
             CategoriaUnidade c;
             unidadeLonga(c);
             c.nomeCatec = nome(100);
             // Every other amount of the line is set to the widest one, and the two negative
             // supplements to its negative.
             for (Dinheiro* v : {&c.dotac, &c.suplePosAnt, &c.suplePosMes, &c.empMes, &c.empAcu, &c.empReserva,
                                 &c.empPagMes, &c.empPagAcu, &c.subPagMes, &c.subPagAcu})
                 *v = grande();
             c.supleNegAnt = c.supleNegMes = negativo();
             return CriaRelatorioAnexoV({c});
         }},
        {"TC-06", [] {
             LinhaBalanceteDespesa l;
             unidadeLonga(l);
             programaLongo(l);
             l.unidade = QStringLiteral("0200100001");
             l.projetoAtividade = nome(150);
             l.categoria = nome(100);
             // All thirteen of these amounts are wide; the supplements and annulments on the next
             // line are negative.
             for (Dinheiro* v : {&l.dotac, &l.suplePosAnt, &l.suplePosMes, &l.empMes, &l.empAcu, &l.empPagMes,
                                 &l.empPagAcu, &l.subPagMes, &l.subPagAcu, &l.empLiqMes, &l.empLiqAcu,
                                 &l.subLiqMes, &l.subLiqAcu})
                 *v = grande();
             l.supleNegAnt = l.supleNegMes = l.empAnuMes = l.empAnuAcu = negativo();
             return CriaRelatorioAnexoVI({l});
         }},
        {"TC-07", [] {
             LancamentoRazao l;
             l.conta = QStringLiteral("123456789012");
             l.ordpg = 99999;
             l.recur = nome(60);
             l.banco = QStringLiteral("001");
             l.bancoNome = nome(60);
             l.reg = 99999;
             l.dtlan = QDate(2013, 12, 31);
             l.nome = nome(100);
             l.debit = grande();
             l.credi = negativo();
             l.saldoAnterior = negativo(1);
             l.saldoAtual = negativo(2);
             // The sub-commitment and document cells have two lines each, joined by "\n", and both
             // lines must be placed whole.
             l.empSub = QStringLiteral("99999/999\n99998/999");
             l.docum = QStringLiteral("NF 1234567890\nNF 1234567891");
             return CriaRelatorioAnexoVII({l, l});
         }},
        {"TC-08", [] {
             ComparativoReceita c;
             c.niveis << NivelComparativo{QStringLiteral("1112.04.31.00"), nome(100), grande(), negativo(), grande(1)};
             c.niveis << NivelComparativo{QStringLiteral("1112.04.32.00"), nome(100), negativo(), grande(), negativo(1)};
             c.totalPrevisto = grande();
             c.totalMes = negativo();
             c.totalAtual = grande(1);
             return CriaRelatorioAnexoVIII(c);
         }},
        {"TC-09", [] {
             LinhaComparativoDespesa l;
             l.org = QStringLiteral("202");
             l.orgao = nome(60);
             l.unid = QStringLiteral("0200100001");
             l.unidade = nome(80);
             l.codlo = QStringLiteral("0200100001");
             l.local = nome(80);
             l.cfpro = QStringLiteral("04.122.0003.2004.0000");
             l.projativ = nome(150);
             l.acao = nome(150);
             l.catec = QStringLiteral("3.3.90.39.99.99.99.9");
             l.categoria = nome(100);
             l.ficha = 99999;
             l.dotac = grande();
             l.realizada = negativo();
             l.orcaMais = grande();
             l.orcaMenos = negativo();
             l.extraMais = grande();
             l.extraMenos = negativo(1);
             return CriaRelatorioAnexoIX({l});
         }},
        {"TC-10", [] {
             // Filled by position: power, organ, unit and category codes with their longest names,
             // the line number 99999 and four wide amounts.
             LinhaSuplementacao l{QStringLiteral("2"), nome(60), QStringLiteral("02"), nome(60),
                                  QStringLiteral("0200100001"), nome(80), QStringLiteral("3.3.90.39.99.99.99.9"),
                                  nome(100), 99999, grande(), grande(1), grande(2), grande(3)};
             return CriaRelatorioAnexoX({l});
         }},
        {"TC-11", [] {
             LinhaEvolucao l;
             unidadeLonga(l);
             programaLongo(l);
             l.dotac = grande();
             l.supleAnt = negativo();
             l.supleMes = grande(1);
             l.empMes = grande(2);
             l.empAcu = grande(3);
             l.pagosMes = negativo(4);
             l.pagosAcu = negativo(5);
             return CriaRelatorioAnexoXI({l});
         }},
        {"TC-12", [] {
             PagamentoEmpenho p;
             p.dia = 31;
             p.proc = QStringLiteral("12345678901234567890");
             p.nempg = 999999;
             p.datae = p.venci = p.dtpag = QDate(2013, 12, 31);
             p.catec = QStringLiteral("3.3.90.39.99.99.99.9");
             p.projativ = QStringLiteral("2004");
             p.conta = QStringLiteral("123456789012");
             p.codif = 999999;
             p.nome = nome(100);
             p.vapag = grande();
             return CriaRelatorioAnexoXII({p, p});
         }},
        {"TC-13", [] {
             // A history of 250 characters, the longest text in these cases.
             PagamentoOrdem p{QDate(2013, 12, 31), grande(), nome(250), nome(100), 999999,
                              QStringLiteral("123456789012"), QStringLiteral("12345678901234567890")};
             return CriaRelatorioAnexoXIII({p, p});
         }},
        {"TC-14", [] {
             DespesaPessoalOrgao o{QStringLiteral("202"), nome(60), grande(), grande(1), negativo(), negativo(1)};
             return CriaRelatorioAnexoXIV({o, o});
         }},
        {"TC-15", [] {
             SaldoConta c{QStringLiteral("001"), nome(20), QStringLiteral("123456789012"), nome(60), negativo()};
             return CriaRelatorioAnexoXV({c, c});
         }},
        {"TC-15 termo", [] {
             SaldoConta c{QStringLiteral("001"), nome(20), QStringLiteral("123456789012"), nome(60), negativo()};
             // The statement takes the date, its accounts and their total, here negative.
             return CriaTermoAnexoXV(SaldosBancarios{QDate(2013, 12, 31), {c}, negativo()});
         }},
        {"TC-16", [] {
             CreditoAdicional c;
             c.lei = QStringLiteral("12345678901234567890");
             c.dtlei = QDate(2013, 12, 31);
             c.decreto = QStringLiteral("12345678901234567890");
             c.mes = 12;
             c.ie = QStringLiteral("3");
             c.valor = grande();
             c.ficha = 99999;
             c.dtlan = QDate(2013, 12, 31);
             return CriaRelatorioAnexoXVI({LinhaCreditos{c, grande(), grande(1), negativo()}});
         }},
        {"TC-17", [] {
             ContaAnalitica c{QStringLiteral("313101"), nome(60), 999, grande(), grande(1), negativo(), negativo(1)};
             return CriaRelatorioAnexoXVII(true, false, {c, c});
         }},
        {"TC-18", [] {
             ContaAnalitica c{QStringLiteral("313101"), nome(60), 999, negativo(), grande(1), grande(), negativo(1)};
             return CriaRelatorioAnexoXVII(false, false, {c, c});
         }},
        {"Ofício", [] {
             // The recipient is two lines of 60 characters each.
             DadosOficio d{QStringLiteral("12345/2013"), QDate(2013, 12, 31),
                           nome(60) + QLatin1Char('\n') + nome(60), 12, QStringLiteral("Dezembro"), false};
             return CriaRelatorioOficio(d, cliente());
         }},
        {"Fundo, execução", [] {
             ExecucaoFundo e;
             // A name of the 60 characters the list holds, of wide letters, with the
             // suffix of the investment income.
             e.receita << LinhaExecucao{QStringLiteral("1321.00.00"),
                                        QStringLiteral("  RECEITA PATRIMONIAL DE MWMW MWMW MWMW MW (Rend. Aplicação)"),
                                        grande(), negativo()}
                       << LinhaExecucao{QStringLiteral("TOTAL"), QString(), negativo(), grande()};
             // Each side ends with a nameless TOTAL line, so the totals row is laid out at full
             // width too.
             e.despesa << LinhaExecucao{QStringLiteral("3.3.90.39"), nome(60), negativo(), grande()}
                       << LinhaExecucao{QStringLiteral("TOTAL"), QString(), grande(), negativo()};
             return CriaRelatorioFunPrevI(e);
         }},
        {"Fundo, acompanhamento", [] {
             AcompanhamentoFundo a;
             // A six-blank indent and 54 'M' make 60 characters in all.
             const LinhaContabil l{QStringLiteral("311101"), QStringLiteral("      ") + QString(54, QLatin1Char('M')),
                                   grande(), negativo(), grande(1), negativo(1)};
             // A nameless SOMA line follows the account on the liability side and on its
             // variation.
             const LinhaContabil soma{QString(), QStringLiteral("SOMA: "), grande(), grande(), grande(), grande()};
             a.ativo << l;
             a.passivo << l << soma;
             a.varAti << l;
             a.varPas << l << soma;
             return CriaRelatorioFunPrevII(a);
         }},
        {"Extrato", [] {
             LinhaExtrato l;
             l.nlanc = 999999;
             l.conta = QStringLiteral("123456789012");
             l.cheqn = QStringLiteral("12345678901234567890");
             l.data = QDate(2013, 12, 31);
             l.histo = nome(100);
             l.debit = grande();
             l.credit = negativo();
             l.saldo = negativo(1);
             l.ordpg = 99999;
             l.banco = QStringLiteral("001");
             l.banconome = nome(60);
             l.balco = QStringLiteral("311101");
             l.recur = nome(60);
             l.tipo = QStringLiteral("C");
             l.titco = nome(60);
             l.saldoa = negativo(2);
             l.agencia = QStringLiteral("1234-5");
             return CriaRelatorioExtrato({l, l}, true);
         }},
    };
    return lista;
}

// For each case: build the report, fill the heading when it has both heading fields, lay out every
// page, and have TudoInteiro check the whole document.
TEST(AnexosSemCorte, EveryReportOfTheMenuPrintsEveryValueWhole)
{
    for (const Caso& c : casos()) {
        SCOPED_TRACE(c.relatorio);
        std::unique_ptr<Relatorio> r = c.cria();
        // The statement of balance and the letter on plain paper have no heading.
        if (r->componente(QStringLiteral("Nome")) && r->componente(QStringLiteral("MesRef")))
            PreencheCabecalho(*r, cliente(), QStringLiteral("01/12/2013 até 31/12/2013"));
        // prepara lays out every page; TudoInteiro checks the placed texts against cuts and
        // overruns.
        EXPECT_TRUE(teste::TudoInteiro(r->prepara()));
    }
}

// The values the court complained about, read back from the page: the whole
// functional code in TC-09's group header, the fund's 60-character names with
// the suffix of the investment income, and the follow-up's account names.
TEST(AnexosSemCorte, LongCodesAndNamesReadBackWhole)
{
    // Only the functional code is at full length, so reading dbCFPRO back checks that code alone
    // in TC-09's group header.
    LinhaComparativoDespesa l;
    l.org = QStringLiteral("2");
    l.unid = QStringLiteral("202");
    l.codlo = QStringLiteral("02001");
    l.cfpro = QStringLiteral("04.122.0003.2004.0000");
    l.projativ = QStringLiteral("MANUTENÇÃO");
    l.catec = QStringLiteral("3.3.90.30");
    const Documento tc09 = CriaRelatorioAnexoIX({l})->prepara();
    // textos gives the placed texts of one component; here there must be exactly one, equal to the
    // full code.
    EXPECT_EQ(tc09.textos(QStringLiteral("dbCFPRO")), QStringList{QStringLiteral("04.122.0003.2004.0000")});

    const QString nomeFundo = QStringLiteral("  RECEITA PATRIMONIAL DE MWMW MWMW MWMW MW (Rend. Aplicação)");
    ExecucaoFundo e;
    e.receita << LinhaExecucao{QStringLiteral("1321.00.00"), nomeFundo, grande(), negativo()};
    const Documento fundo = CriaRelatorioFunPrevI(e)->prepara();
    // Wrapped on two lines: the lines joined give the name back.
    const QStringList linhas = fundo.textos(QStringLiteral("dbNOME"));
    // The name must wrap rather than be cut, so the component is placed on more than one line.
    EXPECT_GT(linhas.size(), 1);
    // simplified folds the leading blanks and the breaks between lines, so only the words are
    // compared.
    EXPECT_EQ(linhas.join(QLatin1Char(' ')).simplified(), nomeFundo.simplified());
    // The suffix stays whole on the last line.
    EXPECT_TRUE(linhas.last().endsWith(QStringLiteral("(Rend. Aplicação)"))) << linhas.last().toStdString();

    AcompanhamentoFundo a;
    // Six blanks and 54 'M' make 60 characters. The pieces joined with nothing must give back the
    // name with its indent, so nothing is dropped where the text breaks.
    const QString conta = QStringLiteral("      ") + QString(54, QLatin1Char('M'));
    a.ativo << LinhaContabil{QStringLiteral("311101"), conta, grande(), Dinheiro(), grande(), Dinheiro()};
    const Documento acompanhamento = CriaRelatorioFunPrevII(a)->prepara();
    EXPECT_EQ(acompanhamento.textos(QStringLiteral("dbTITCO")).join(QString()), conta);
    // All three documents must also pass the general check.
    for (const Documento* d : {&tc09, &fundo, &acompanhamento})
        EXPECT_TRUE(teste::TudoInteiro(*d));
}

// An account name of the fund reports that wraps keeps the indent of its
// level: its later lines start under its first line's text, so the tree of
// accounts still reads at a glance, and nothing is cut.
TEST(AnexosSemCorte, WrappedAccountNamesStartUnderTheirFirstLine)
{
    // A text long enough to wrap in each of the four columns checked below.
    const QString longo = QStringLiteral("CONTRIBUIÇÃO PATRONAL DO SERVIDOR ATIVO CIVIL AO REGIME PRÓPRIO");
    ExecucaoFundo e;
    // The indent comes from recuoReceita and recuoDespesa by account code; the cases below expect
    // 8 and 6 blanks for these two codes.
    e.receita << LinhaExecucao{QStringLiteral("1210.29.01"), FunPrevI::recuoReceita(QStringLiteral("1210.29.01")) + longo,
                               grande(), grande()};
    e.despesa << LinhaExecucao{QStringLiteral("3.3.90.39"), FunPrevI::recuoDespesa(QStringLiteral("3.3.90.39")) + longo,
                               grande(), grande()};
    AcompanhamentoFundo a;
    // The follow-up's names carry their indent in the text itself: 4 blanks here, 6 on the
    // liability line.
    a.ativo << LinhaContabil{QStringLiteral("331100"), QStringLiteral("    ") + longo, grande(), {}, grande(), {}};
    a.passivo << LinhaContabil{QStringLiteral("321101"), QStringLiteral("      ") + longo, {}, grande(), {}, grande()};
    const Documento execucao = CriaRelatorioFunPrevI(e)->prepara();
    const Documento acompanhamento = CriaRelatorioFunPrevII(a)->prepara();
    // Each case names a document, the component that holds the name, and the number of blanks
    // expected before the first word.
    const struct {
        const Documento* doc;
        const char* componente;
        int brancos;
    } casos[] = {{&execucao, "dbNOME", 8}, {&execucao, "dbNOMEDespesa", 6}, {&acompanhamento, "dbTITCO", 4},
                 {&acompanhamento, "dbTITCOsubPassivo", 6}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.componente);
        // procura gives one finding per placed line of the component. At least two are needed, so
        // the name really wrapped.
        const std::vector<Achado> linhas = c.doc->procura(QLatin1String(c.componente));
        ASSERT_GE(linhas.size(), 2u);
        const ItemColocado& primeira = *linhas[0].item;
        const QString recuo(c.brancos, QLatin1Char(' '));
        EXPECT_TRUE(primeira.texto.startsWith(recuo + QStringLiteral("CONTRIBUIÇÃO"))) << primeira.texto.toStdString();
        // Where the text starts on the first line: its left edge plus the width of the blanks,
        // measured in its own font. With a line starting at x, every later line must start at x
        // plus that width.
        const double inicioDoTexto = primeira.area.left() + MedidorTexto::instancia().largura(primeira.fonte, recuo);
        QStringList textos{primeira.texto};
        for (size_t k = 1; k < linhas.size(); ++k) {
            // The start must match exactly, and each line must sit lower than the one before.
            EXPECT_DOUBLE_EQ(linhas[k].item->area.left(), inicioDoTexto) << k;
            EXPECT_GT(linhas[k].item->area.top(), linhas[k - 1].item->area.top()) << k;
            textos << linhas[k].item->texto;
        }
        // The lines joined by single blanks must rebuild the indent plus the name. So later lines
        // carry no blanks of their own, and no word is lost at a break.
        EXPECT_EQ(textos.join(QLatin1Char(' ')), recuo + longo);
    }
    // Both documents must also pass the general check against cuts and overruns.
    EXPECT_TRUE(teste::TudoInteiro(execucao));
    EXPECT_TRUE(teste::TudoInteiro(acompanhamento));
}

} // namespace
