/*
 * Checks the layout engine end to end. Each test builds a Relatorio from bands, groups, fields,
 * sums, variables or subreports over a TabelaMemoria or a ClientDataSet, then calls prepara. The
 * resulting Documento is inspected by component name: procura gives the placed items with their
 * page and area, textos gives the printed text, and textosCortados lists text that did not print
 * whole. Areas are in millimetres on the paper, margins included, so a component at band x 100
 * lands at 110. The helpers build small tables and a plain report whose 10 mm detail rows fit 27
 * to a 277 mm page.
 */
#include "platform/ClientDataSet.h"
#include "common/NomeCaso.h"
#include "common/ValoresLegiveis.h"
#include "platform/report/MedidorTexto.h"
#include "platform/report/Relatorio.h"

#include <gtest/gtest.h>

using namespace vivez;

namespace {

// Each row list gives its values in the order of the column names.
std::shared_ptr<TabelaMemoria> tabela(const QStringList& colunas, const std::vector<QVariantList>& linhas)
{
    auto t = std::make_shared<TabelaMemoria>(colunas);
    for (const QVariantList& l : linhas)
        t->adicionaLinha(l);
    return t;
}

// Rows of one field, `n` of them per key, in key order.
std::shared_ptr<TabelaMemoria> linhasPorChave(const std::vector<std::pair<QString, int>>& grupos)
{
    // N counts 0..n-1 within each key, and all rows of a key are adjacent. A group on CHAVE
    // therefore breaks exactly once per key.
    auto t = std::make_shared<TabelaMemoria>(QStringList{"CHAVE", "N"});
    for (const auto& [chave, n] : grupos)
        for (int i = 0; i < n; ++i)
            t->adicionaLinha({chave, i});
    return t;
}

// A4 portrait, 10 mm margins, no header or footer: 277 mm of body per page.
std::unique_ptr<Relatorio> relatorioSimples()
{
    // With a 10 mm detail, 27 rows fit on a 277 mm page (270 mm), and a 28th row would need 280
    // mm.
    auto r = std::make_unique<Relatorio>("Teste");
    r->detalhe.altura = 10;
    r->detalhe.adicionaCampo("N", "N", 0, 0, 20, 10);
    return r;
}

// Returns the zero-based page of each placed item of that component, in the order procura gives
// them.
std::vector<int> paginasDe(const Documento& d, const QString& componente)
{
    std::vector<int> r;
    for (const Achado& a : d.procura(componente))
        r.push_back(a.pagina);
    return r;
}

// Group A sums 10 + 20.5 = 30.5 and group B sums 5 + 1.25 + 3 = 9.25. Group C holds a single null
// value, and the grand total is 39.75.
TEST(RelatorioLayout, TotaisPorGrupoEGerais)
{
    Relatorio r("Totais");
    r.defineDados(tabela({"UNID", "VALOR"},
                         {{"A", 10.0}, {"A", 20.5}, {"B", 5.0}, {"B", 1.25}, {"B", 3.0}, {"C", QVariant()}}));
    Grupo& g = r.adicionaGrupo("Unidade", "UNID");
    g.cabecalho.altura = 5;
    g.cabecalho.adicionaCampo("lblUnid", "UNID", 0, 0, 20, 5);
    g.rodape.altura = 5;
    g.rodape.adicionaSoma("TotUnid", "VALOR", 100, 0, 30, 5, "#,0.00;-#,0.00");
    g.rodape.adicionaContagem("QtdUnid", 140, 0, 10, 5);
    g.rodape.adicionaCampo("UltValor", "VALOR", 160, 0, 30, 5, "#,0.00");   // the group's last row
    g.rodape.adicionaSoma("UltCalc", "VALOR", 160, 0, 30, 5, "#,0.00").calculo = TipoCalculo::Ultimo;
    r.detalhe.altura = 5;
    r.detalhe.adicionaCampo("VALOR", "VALOR", 100, 0, 30, 5, "#,0.00;-#,0.00").alinhamento = Alinhamento::Direita;
    r.sumario.altura = 5;
    r.sumario.adicionaSoma("TotGeral", "VALOR", 100, 0, 30, 5, "#,0.00;-#,0.00");
    r.sumario.adicionaContagem("Qtd", 140, 0, 10, 5);
    Componente& contaValores = r.sumario.adicionaContagem("QtdValores", 160, 0, 10, 5);
    contaValores.campo = "VALOR";   // counts the rows that have one

    const Documento d = r.prepara();
    EXPECT_EQ(QStringList({"A", "B", "C"}), d.textos("lblUnid"));
    // A group whose only value is null still sums to 0,00, while the field and the Ultimo
    // calculation show that null as empty text.
    EXPECT_EQ(QStringList({"30,50", "9,25", "0,00"}), d.textos("TotUnid"));
    EXPECT_EQ(QStringList({"2", "3", "1"}), d.textos("QtdUnid"));
    EXPECT_EQ(QStringList({"20,50", "3,00", ""}), d.textos("UltValor"));
    EXPECT_EQ(QStringList({"20,50", "3,00", ""}), d.textos("UltCalc"));
    EXPECT_EQ(QStringList({"39,75"}), d.textos("TotGeral"));
    // Plain counts include the null row, giving 6. The count given a field skips it, giving 5.
    EXPECT_EQ(QStringList({"6"}), d.textos("Qtd"));
    EXPECT_EQ(QStringList({"5"}), d.textos("QtdValores"));
    // Sums are right-aligned at their place: 10 mm margin + 100 mm.
    const Achado total = d.procura("TotGeral").front();
    EXPECT_EQ(Alinhamento::Direita, total.item->alinhamento);
    EXPECT_DOUBLE_EQ(110.0, total.item->area.left());
}

// There are 2 * 2 * 2 * 4 = 32 rows with V = 1. That gives A totals of 16, four B groups of 8,
// eight C groups of 4, and two letter groups of 2 under each C group, 16 in all.
TEST(RelatorioLayout, QuatroNiveisDeGrupoEQuebraPorExpressao)
{
    auto t = std::make_shared<TabelaMemoria>(QStringList{"A", "B", "C", "CODIGO", "V"});
    const QStringList codigos{"X1", "X2", "Y1", "Y2"};
    for (int a = 1; a <= 2; ++a)
        for (int b = 1; b <= 2; ++b)
            for (int c = 1; c <= 2; ++c)
                for (const QString& cod : codigos)
                    t->adicionaLinha({a, b, c, cod, 1.0});
    Relatorio r("Niveis");
    r.defineDados(t);
    const char* campos[] = {"A", "B", "C"};
    for (const char* campo : campos) {
        Grupo& g = r.adicionaGrupo(QStringLiteral("G") + campo, campo);
        g.rodape.altura = 4;
        g.rodape.adicionaSoma(QStringLiteral("Soma") + campo, "V", 0, 0, 20, 4, "0");
    }
    // Fourth level: the first letter of the code.
    Grupo& letra = r.adicionaGrupo("Letra");
    // A group with no field breaks whenever its expression's value changes. Here the value is the
    // first letter of CODIGO, so X1 and X2 share a group.
    letra.expressao = [](const Contexto& c) { return QVariant(c.texto("CODIGO").left(1)); };
    letra.reimprimeCabecalho = false;
    letra.cabecalho.altura = 4;
    letra.cabecalho.adicionaRotulo("CabLetra", 0, 0, 20, 4, "letra");
    letra.rodape.altura = 4;
    letra.rodape.adicionaSoma("SomaLetra", "V", 0, 0, 20, 4, "0");
    r.detalhe.altura = 4;

    const Documento d = r.prepara();
    EXPECT_EQ(QStringList({"16", "16"}), d.textos("SomaA"));
    EXPECT_EQ(QStringList(4, "8"), d.textos("SomaB"));
    EXPECT_EQ(QStringList(8, "4"), d.textos("SomaC"));
    EXPECT_EQ(QStringList(16, "2"), d.textos("SomaLetra"));
    // The letter header prints once per letter group, 16 times, because reimprimeCabecalho is off
    // and it is never repeated at the top of a new page.
    EXPECT_EQ(16, d.textos("CabLetra").size());
}

TEST(RelatorioLayout, MantemGrupoJuntoNumaPagina)
{
    // Group A takes 210 mm; B (110 mm) does not fit the 67 mm left.
    for (bool junto : {false, true}) {
        auto r = relatorioSimples();
        r->defineDados(linhasPorChave({{"A", 20}, {"B", 10}}));
        Grupo& g = r->adicionaGrupo("G", "CHAVE");
        g.mantemJunto = junto;
        // With the reprint off, B's header appears only where B starts. The non-kept case can then
        // expect Cab on page 0 only, even though B runs on to page 1.
        g.reimprimeCabecalho = false;
        g.cabecalho.altura = 5;
        g.cabecalho.adicionaCampo("Cab", "CHAVE", 0, 0, 20, 5);
        g.rodape.altura = 5;
        g.rodape.adicionaRotulo("Rod", 0, 0, 20, 5, "fim");
        const Documento d = r->prepara();
        ASSERT_EQ(2, d.totalPaginas()) << junto;
        // Kept together, B and its header move to page 1. Otherwise B's header starts at 210 mm
        // and six of its rows end at 275 mm on page 0, so B's first row, n[20], stays on page 0.
        EXPECT_EQ((std::vector<int>{0, junto ? 1 : 0}), paginasDe(d, "Cab")) << junto;
        const std::vector<int> n = paginasDe(d, "N");
        // The first row of B follows A's 20 rows.
        EXPECT_EQ(junto ? 1 : 0, n[20]) << junto;
        EXPECT_EQ(1, n.back());
    }
}

// The group needs 5 + 400 mm, more than any page. Moving it would not help, so it starts on page 0
// with 27 rows and the other 13 rows go to page 1.
TEST(RelatorioLayout, GrupoMantidoJuntoMaiorQueAPaginaComecaNaPrimeira)
{
    // An empty title band puts nothing on the page: a kept-together group
    // longer than a page still starts on the first one.
    auto r = relatorioSimples();
    r->defineDados(linhasPorChave({{"A", 40}}));   // 400 mm
    Grupo& g = r->adicionaGrupo("G", "CHAVE");
    g.mantemJunto = true;
    g.reimprimeCabecalho = false;
    g.cabecalho.altura = 5;
    g.cabecalho.adicionaCampo("Cab", "CHAVE", 0, 0, 20, 5);
    const Documento d = r->prepara();
    EXPECT_EQ(2, d.totalPaginas());
    EXPECT_EQ(std::vector<int>{0}, paginasDe(d, "Cab"));
    EXPECT_EQ(0, paginasDe(d, "N").front());
}

TEST(RelatorioLayout, CabecalhoDoGrupoReimpressoOuNaoNaPaginaSeguinte)
{
    for (bool reimprime : {true, false}) {
        auto r = relatorioSimples();
        r->defineDados(linhasPorChave({{"A", 40}}));   // 400 mm: two pages
        Grupo& g = r->adicionaGrupo("G", "CHAVE");
        g.reimprimeCabecalho = reimprime;
        g.cabecalho.altura = 5;
        g.cabecalho.adicionaCampo("Cab", "CHAVE", 0, 0, 20, 5);
        const Documento d = r->prepara();
        ASSERT_EQ(2, d.totalPaginas());
        EXPECT_EQ(reimprime ? (std::vector<int>{0, 1}) : (std::vector<int>{0}), paginasDe(d, "Cab"));
        // On the second page the rows start under the reprinted header, or at the top.
        const Achado primeiraDaPagina2 = d.procura("N")[27];
        // Page 0 holds the 5 mm header and 27 rows (275 mm), so row 27 opens page 1. It sits at 10
        // mm (the margin) plus the 5 mm header when that header is reprinted.
        EXPECT_EQ(1, primeiraDaPagina2.pagina);
        EXPECT_DOUBLE_EQ(reimprime ? 15.0 : 10.0, primeiraDaPagina2.item->area.top());
    }
}

// Each new group starts a page, but the first one stays on the title's page, so three groups make
// three pages and not four.
TEST(RelatorioLayout, NovaPaginaPorGrupo)
{
    auto r = relatorioSimples();
    r->defineDados(linhasPorChave({{"A", 2}, {"B", 2}, {"C", 2}}));
    r->titulo.altura = 10;
    r->titulo.adicionaRotulo("Titulo", 0, 0, 50, 10, "RELATÓRIO");
    Grupo& g = r->adicionaGrupo("G", "CHAVE");
    g.novaPagina = true;
    g.cabecalho.altura = 5;
    g.cabecalho.adicionaCampo("Cab", "CHAVE", 0, 0, 20, 5);
    const Documento d = r->prepara();
    EXPECT_EQ(3, d.totalPaginas());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), paginasDe(d, "Cab"));
    EXPECT_EQ((std::vector<int>{0}), paginasDe(d, "Titulo"));   // the first group stays under the title
}

TEST(RelatorioLayout, PaginaNDeMEComponentesDaPrimeiraPagina)
{
    auto r = relatorioSimples();
    r->defineDados(linhasPorChave({{"A", 60}}));
    r->cabecalhoPagina.altura = 15;
    r->cabecalhoPagina.adicionaRotulo("lblEstado", 0, 0, 80, 5, "ESTADO DE PERNAMBUCO");
    // This label prints on page 0 only, while the other header label repeats on every page.
    r->cabecalhoPagina.adicionaRotulo("lblAtivo", 0, 10, 30, 5, "ATIVO").somentePrimeiraPagina = true;
    r->rodapePagina.altura = 10;
    r->rodapePagina.adicionaNumeroPagina("lblPagina", 150, 2, 40, 5);
    const Documento d = r->prepara();
    // 297 - 20 margins - 15 header - 10 footer = 252 mm: 25 rows a page.
    ASSERT_EQ(3, d.totalPaginas());
    EXPECT_EQ(QStringList({QStringLiteral("Página 1 de 3"), QStringLiteral("Página 2 de 3"),
                           QStringLiteral("Página 3 de 3")}),
              d.textos("lblPagina"));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), paginasDe(d, "lblEstado"));
    EXPECT_EQ((std::vector<int>{0}), paginasDe(d, "lblAtivo"));
    // The footer sits on the bottom margin of every page.
    for (const Achado& a : d.procura("lblPagina"))
        EXPECT_DOUBLE_EQ(297.0 - 10 - 10 + 2, a.item->area.top());
    const std::vector<int> linhas = paginasDe(d, "N");
    // 60 rows split into 25, 25 and 10, so the middle page holds exactly one full page of rows.
    EXPECT_EQ(25, std::count(linhas.begin(), linhas.end(), 1));
}

TEST(RelatorioLayout, PaginaNDeMComDoisDigitos)
{
    auto r = relatorioSimples();
    r->defineDados(linhasPorChave({{"A", 60}}));
    r->rodapePagina.altura = 10;
    // The default text is padded on both numbers to two digits, "01 de 03". The "%1" text shows
    // only the page number, padded to three digits. Without a header, 267 mm hold 26 rows, so 60
    // rows still need three pages.
    r->rodapePagina.adicionaNumeroPagina("lblPagina", 150, 2, 40, 5).digitosPagina = 2;
    r->rodapePagina.adicionaNumeroPagina("lblSoPagina", 100, 2, 40, 5, "%1").digitosPagina = 3;
    const Documento d = r->prepara();
    ASSERT_EQ(3, d.totalPaginas());
    EXPECT_EQ(QStringList({QStringLiteral("Página 01 de 03"), QStringLiteral("Página 02 de 03"),
                           QStringLiteral("Página 03 de 03")}),
              d.textos("lblPagina"));
    EXPECT_EQ(QStringList({"001", "002", "003"}), d.textos("lblSoPagina"));
}

TEST(RelatorioLayout, VisibilidadePorLinhaEPorCodigo)
{
    Relatorio r("Visibilidade");
    r.defineDados(tabela({"NOME", "VALOR"}, {{"a", 1.0}, {"TOTAL", 3.0}, {"b", 2.0}}));
    r.detalhe.altura = 5;
    r.detalhe.adicionaCampo("NOME", "NOME", 0, 0, 40, 5);
    // The rule is tested on each detail row and appears only on the TOTAL row, at the top of that
    // row's NOME field.
    r.detalhe.adicionaLinha("Regua", 0, 0, 100).visivelSe = [](const Contexto& c) {
        return c.texto("NOME") == "TOTAL";
    };
    r.detalhe.adicionaRotulo("Oculto", 50, 0, 20, 5, "x");
    r.defineVisivel("Oculto", false);
    // The NOME field still prints its data. defineTexto with an unknown name throws ErroRelatorio,
    // as checked below.
    r.defineTexto("NOME", "ignorado");   // a field's text comes from its field
    const Documento d = r.prepara();
    ASSERT_EQ(1u, d.procura("Regua").size());
    EXPECT_DOUBLE_EQ(d.procura("NOME")[1].item->area.top(), d.procura("Regua")[0].item->area.top());
    EXPECT_TRUE(d.procura("Oculto").empty());
    EXPECT_THROW(r.defineTexto("NaoExiste", "x"), ErroRelatorio);
}

TEST(RelatorioLayout, AntesDeImprimirMudaABandaPorLinha)
{
    Relatorio r("Eventos");
    r.defineDados(tabela({"NOME"}, {{"a"}, {"b"}, {"c"}}));
    r.detalhe.altura = 5;
    r.detalhe.adicionaRotulo("Marca", 0, 0, 20, 5);
    // The handler runs before each detail row and may change the band's components and visibility.
    // Because it sets visivel on every row, row "c" shows again after "b" hid the band.
    r.detalhe.antesDeImprimir = [](Banda& b, const Contexto& c) {
        b.componente("Marca")->texto = c.texto("NOME").toUpper();
        b.visivel = c.texto("NOME") != "b";
    };
    EXPECT_EQ(QStringList({"A", "C"}), r.prepara().textos("Marca"));
}

TEST(RelatorioLayout, VariavelPorLinhaReiniciadaNoGrupo)
{
    Relatorio r("Saldo");
    r.defineDados(tabela({"CONTA", "VALOR"},
                         {{"1", 10.0}, {"1", 20.5}, {"2", 5.0}, {"2", 1.25}, {"2", -3.0}}));
    Grupo& g = r.adicionaGrupo("Conta", "CONTA");
    g.cabecalho.altura = 5;
    r.detalhe.altura = 5;
    Componente& saldo = r.detalhe.adicionaVariavel(
        "Saldo", 0, 0, 30, 5, [](const Contexto& c, QVariant& v) { v = v.toDouble() + c.numero("VALOR"); },
        "#,0.00;-#,0.00");
    // The balance restarts at each CONTA group: 10 and 30.5 for the first, then 5, 6.25 and 3.25
    // for the second.
    saldo.reiniciaEm = "Conta";
    saldo.valorInicial = 0.0;
    // A variable reset at a band: counts rows per page header.
    Componente& porPagina = r.detalhe.adicionaVariavel(
        "NaPagina", 40, 0, 10, 5, [](const Contexto&, QVariant& v) { v = v.toInt() + 1; });
    // All five rows fit on one page, so the count reset at each page header runs from 1 to 5
    // without restarting.
    porPagina.reiniciaEm = "CabecalhoPagina";
    EXPECT_EQ(QStringList({"10,00", "30,50", "5,00", "6,25", "3,25"}), r.prepara().textos("Saldo"));
    EXPECT_EQ(QStringList({"1", "2", "3", "4", "5"}), r.prepara().textos("NaPagina"));
}

TEST(RelatorioLayout, DetalheOcultoSomaNoRodapeDoGrupo)
{
    Relatorio r("Creditos");
    r.defineDados(tabela({"MES", "VALOR"}, {{1, 100.0}, {1, 50.0}, {2, 7.0}}));
    Grupo& g = r.adicionaGrupo("Mes", "MES");
    g.rodape.altura = 5;
    g.rodape.adicionaSoma("Soma", "VALOR", 0, 0, 30, 5, "#,0.00");
    r.detalhe.altura = 5;
    // The hidden detail places none of its items but still feeds the group sums, giving 100 + 50 =
    // 150 and 7.
    r.detalhe.visivel = false;
    r.detalhe.adicionaCampo("VALOR", "VALOR", 0, 0, 30, 5);
    const Documento d = r.prepara();
    EXPECT_TRUE(d.procura("VALOR").empty());
    EXPECT_EQ(QStringList({"150,00", "7,00"}), d.textos("Soma"));
}

TEST(RelatorioLayout, MemoEsticaEEmpurraOQueEstaAbaixo)
{
    Relatorio r("Memo");
    const QString longo = QString("palavra ").repeated(40).trimmed();
    r.defineDados(tabela({"TEXTO"}, {{longo}, {"curto"}}));
    r.detalhe.altura = 6;
    Componente& memo = r.detalhe.adicionaMemo("Memo", 0, 1, 40, 4);
    memo.campo = "TEXTO";
    // abaixoDe ties this label to the memo's real bottom. When the memo wraps onto more lines, the
    // label moves down with it.
    r.detalhe.adicionaRotulo("Abaixo", 0, 5, 20, 1, "-").abaixoDe = "Memo";
    r.detalhe.adicionaRotulo("AoLado", 50, 1, 20, 4, "fixo");
    const Documento d = r.prepara();

    const auto linhas = d.procura("Memo");
    ASSERT_GT(linhas.size(), 4u);
    QStringList juntas;
    for (std::size_t i = 0; i + 1 < linhas.size(); ++i)
        juntas << linhas[i].item->texto;
    EXPECT_EQ(longo, juntas.join(' '));   // no word lost or cut
    EXPECT_EQ("curto", linhas.back().item->texto);
    const double fimMemo = linhas[linhas.size() - 2].item->area.bottom();
    const auto abaixo = d.procura("Abaixo");
    ASSERT_EQ(2u, abaixo.size());
    EXPECT_NEAR(fimMemo, abaixo[0].item->area.top(), 0.01);
    // The second row starts below the grown first row, with the band's bottom gap.
    EXPECT_NEAR(abaixo[0].item->area.bottom(), d.procura("AoLado")[1].item->area.top() - 1, 0.01);
    // The first row's label sits at the 10 mm margin plus its 1 mm offset. The "- 1" above removes
    // that same offset from the second row's top.
    EXPECT_DOUBLE_EQ(11.0, d.procura("AoLado")[0].item->area.top());
}

TEST(RelatorioLayout, SubRelatoriosLadoALadoPaginamJuntos)
{
    Relatorio r("Lado");
    r.papel = Papel::Carta;
    r.cabecalhoPagina.altura = 20;
    r.cabecalhoPagina.adicionaRotulo("Cab", 0, 0, 50, 5, "RECEITA");
    r.detalhe.altura = 5;
    auto montaSub = [&](const QString& nome, double x, int linhas) {
        // Each subreport is a full Relatorio with its own table, laid out in a 90 mm box of the
        // detail band, side by side at x 0 and 95.
        Relatorio& s = r.detalhe.adicionaSubRelatorio(nome, x, 0, 90, 5);
        auto t = std::make_shared<TabelaMemoria>(QStringList{"NOME", "VALOR"});
        for (int i = 0; i < linhas; ++i)
            t->adicionaLinha({QStringLiteral("%1 %2").arg(nome).arg(i), 1.0});
        s.defineDados(t);
        s.detalhe.altura = 5;
        s.detalhe.adicionaCampo(nome + "Nome", "NOME", 0, 0, 60, 5);
        s.sumario.altura = 5;
        s.sumario.adicionaSoma(nome + "Total", "VALOR", 60, 0, 30, 5, "#,0.00");
    };
    montaSub("Receita", 0, 60);
    montaSub("Despesa", 95, 20);
    r.sumario.altura = 5;
    r.sumario.adicionaRotulo("Fim", 0, 0, 20, 5, "TOTAL");
    const Documento d = r.prepara();

    // Letter: 279.4 - 20 margins - 20 header = 239.4 mm, 47 rows on page 1.
    ASSERT_EQ(2, d.totalPaginas());
    const auto rec = d.procura("ReceitaNome");
    const auto desp = d.procura("DespesaNome");
    ASSERT_EQ(60u, rec.size());
    ASSERT_EQ(20u, desp.size());
    EXPECT_EQ(0, desp.back().pagina);
    EXPECT_DOUBLE_EQ(rec[0].item->area.top(), desp[0].item->area.top());
    EXPECT_DOUBLE_EQ(10.0 + 95.0, desp[0].item->area.left());
    EXPECT_EQ(0, rec[46].pagina);
    EXPECT_EQ(1, rec[47].pagina);
    // The 10 mm margin plus the 20 mm page header puts the first row of page 2 at 30 mm.
    EXPECT_DOUBLE_EQ(30.0, rec[47].item->area.top());   // under the header of page 2
    EXPECT_EQ(QStringList({"60,00"}), d.textos("ReceitaTotal"));
    EXPECT_EQ(QStringList({"20,00"}), d.textos("DespesaTotal"));
    // The band grew with the longer side: the summary follows the last receipt.
    const auto fim = d.procura("Fim");
    ASSERT_EQ(1u, fim.size());
    EXPECT_EQ(1, fim[0].pagina);
    EXPECT_NEAR(d.procura("ReceitaTotal")[0].item->area.bottom(), fim[0].item->area.top(), 0.01);
}

TEST(RelatorioLayout, SubRelatoriosEncadeadosNoSumario)
{
    Relatorio r("Encadeados");
    r.defineDados(tabela({"NOME"}, {{"ativo"}}));
    r.detalhe.altura = 5;
    r.detalhe.adicionaCampo("Ativo", "NOME", 0, 0, 40, 5);
    r.sumario.altura = 10;
    QString anterior;
    for (const QString& nome : {QStringLiteral("Passivo"), QStringLiteral("Variacoes")}) {
        // Only the first subreport sits at y 0. The second, at y 5, is chained under the first
        // with abaixoDe, so it moves down as the first grows.
        Relatorio& s = r.sumario.adicionaSubRelatorio(nome, 0, anterior.isEmpty() ? 0 : 5, 190);
        if (!anterior.isEmpty())
            r.sumario.componente(nome)->abaixoDe = anterior;
        s.titulo.altura = 6;
        s.titulo.adicionaRotulo(nome + "Titulo", 0, 0, 60, 6, nome.toUpper());
        auto t = std::make_shared<TabelaMemoria>(QStringList{"V"});
        for (int i = 1; i <= 3; ++i)
            t->adicionaLinha({i * (nome == "Passivo" ? 1.0 : 10.0)});
        s.defineDados(t);
        s.detalhe.altura = 5;
        s.detalhe.adicionaCampo(nome + "V", "V", 0, 0, 30, 5, "#,0.00");
        s.sumario.altura = 5;
        s.sumario.adicionaSoma(nome + "Soma", "V", 0, 0, 30, 5, "#,0.00");
        anterior = nome;
    }
    r.sumario.adicionaRotulo("Assinatura", 0, 8, 60, 2, "____").abaixoDe = "Variacoes";
    const Documento d = r.prepara();
    ASSERT_EQ(1, d.totalPaginas());
    EXPECT_EQ(QStringList({"6,00"}), d.textos("PassivoSoma"));
    EXPECT_EQ(QStringList({"60,00"}), d.textos("VariacoesSoma"));
    // Top to bottom: title, rows and sum of the first, then of the second, then the signature.
    QStringList ordem;
    // The texts of page 0 come out in the vertical order of the page, so this list also checks the
    // chained placement.
    for (const QString& t : d.textosPagina(0))
        ordem << t;
    EXPECT_EQ(QStringList({"ativo", "PASSIVO", "1,00", "2,00", "3,00", "6,00", "VARIACOES", "10,00", "20,00",
                           "30,00", "60,00", "____"}),
              ordem);
    const double fimPassivo = d.procura("PassivoSoma")[0].item->area.bottom();
    EXPECT_NEAR(fimPassivo + 5, d.procura("VariacoesTitulo")[0].item->area.top(), 0.01);
    EXPECT_NEAR(d.procura("VariacoesSoma")[0].item->area.bottom() + 3, d.procura("Assinatura")[0].item->area.top(),
                0.01);
}

TEST(RelatorioLayout, LinhasAlternadasSombreadas)
{
    Relatorio r("Zebra");
    r.defineDados(linhasPorChave({{"A", 5}}));
    r.detalhe.altura = 5;
    r.detalhe.corAlternada = QColor(230, 230, 230);
    r.detalhe.adicionaCampo("N", "N", 0, 0, 20, 5);
    const Documento d = r.prepara();
    std::vector<double> sombras;
    // No rectangle was added to the detail, so each rectangle in it is a row shade. Rows start at
    // 10, 15, 20, 25 and 30 mm, and the 2nd and 4th are shaded.
    for (const ItemColocado& i : d.paginas[0].itens)
        if (i.tipo == TipoItem::Retangulo && i.banda == "Detalhe")
            sombras.push_back(i.area.top());
    // Rows 2 and 4 are shaded, across the width between the margins.
    EXPECT_EQ((std::vector<double>{15.0, 25.0}), sombras);
}

// With no data source at all, the detail prints once. With a table that has no rows, it prints
// nothing, yet the page header prints and the summary sum shows 0,00.
TEST(RelatorioLayout, SemDadosImprimeODetalheUmaVezEComTabelaVaziaNenhuma)
{
    Relatorio semFonte("SemFonte");
    semFonte.detalhe.altura = 5;
    semFonte.detalhe.adicionaRotulo("Uma", 0, 0, 20, 5, "x");
    EXPECT_EQ(1u, semFonte.prepara().procura("Uma").size());

    Relatorio vazio("Vazio");
    vazio.defineDados(std::make_shared<TabelaMemoria>(QStringList{"A"}));
    vazio.detalhe.altura = 5;
    vazio.detalhe.adicionaRotulo("Nenhuma", 0, 0, 20, 5, "x");
    vazio.cabecalhoPagina.altura = 5;
    vazio.cabecalhoPagina.adicionaRotulo("Cab", 0, 0, 20, 5, "cab");
    vazio.sumario.altura = 5;
    vazio.sumario.adicionaSoma("Total", "A", 0, 0, 20, 5, "#,0.00");
    const Documento d = vazio.prepara();
    EXPECT_EQ(1, d.totalPaginas());
    EXPECT_TRUE(d.procura("Nenhuma").empty());
    EXPECT_EQ(QStringList({"cab"}), d.textos("Cab"));
    EXPECT_EQ(QStringList({"0,00"}), d.textos("Total"));
}

TEST(RelatorioLayout, TamanhosDePapel)
{
    struct Caso {
        Papel papel;
        Orientacao orientacao;
        QSizeF tamanho;
    };
    for (const Caso& c : {Caso{Papel::A4, Orientacao::Retrato, {210, 297}},
                          Caso{Papel::A4, Orientacao::Paisagem, {297, 210}},
                          Caso{Papel::Carta, Orientacao::Retrato, {215.9, 279.4}},
                          Caso{Papel::Carta, Orientacao::Paisagem, {279.4, 215.9}}}) {
        Relatorio r;
        r.papel = c.papel;
        r.orientacao = c.orientacao;
        r.rodapePagina.altura = 8;
        r.rodapePagina.adicionaRotulo("Rod", 0, 0, 10, 8, "x");
        const Documento d = r.prepara();
        EXPECT_EQ(c.tamanho, d.tamanhoPapel);
        // The footer's top is the paper height minus the 10 mm bottom margin and the 8 mm footer.
        EXPECT_DOUBLE_EQ(c.tamanho.height() - 10 - 8, d.procura("Rod")[0].item->area.top());
    }
}

TEST(RelatorioLayout, CampoLongoCortadoNaLarguraERotuloInteiro)
{
    Relatorio r("Corte");
    r.defineDados(tabela({"NOME"}, {{"FORNECEDOR DE MATERIAL DE EXPEDIENTE LTDA"}}));
    r.detalhe.altura = 5;
    r.detalhe.adicionaCampo("NOME", "NOME", 0, 0, 20, 5);
    // A label 5 mm wide still prints its whole text, while the 20 mm field above is cut to the
    // start that fits.
    r.detalhe.adicionaRotulo("Rotulo", 0, 0, 5, 5, "um rótulo sempre inteiro");
    const Documento d = r.prepara();
    const QString cortado = d.textos("NOME").value(0);
    EXPECT_FALSE(cortado.isEmpty());
    EXPECT_TRUE(QString("FORNECEDOR DE MATERIAL DE EXPEDIENTE LTDA").startsWith(cortado));
    EXPECT_LT(cortado.size(), 41);
    EXPECT_EQ(QStringList({QStringLiteral("um rótulo sempre inteiro")}), d.textos("Rotulo"));
}

// Every text that did not print whole is found, with what printed of it;
// texts that fit, or run over nothing, are not.
TEST(RelatorioLayout, TextosCortadosOuSobrepostosSaoEncontrados)
{
    const QString nome = QStringLiteral("FORNECEDOR DE MATERIAL DE EXPEDIENTE LTDA");
    Relatorio r("Cortes");
    r.defineDados(tabela({"NOME", "COD"}, {{nome, "04.122.0003.2004.0000"}, {"CURTO", "1"}}));
    r.cabecalhoPagina.altura = 10;
    // A head wider than its column, over the next head: "FUNÇSUB".
    r.cabecalhoPagina.adicionaRotulo("lblFunc", 0, 0, 5, 5, QStringLiteral("FUNÇ")).fonte.negrito = true;
    r.cabecalhoPagina.adicionaRotulo("lblSub", 5, 0, 10, 5, "SUB");
    // Wider than its width but with room to its right: prints whole.
    r.cabecalhoPagina.adicionaRotulo("lblSolto", 100, 0, 5, 5, "um rótulo comprido");
    // Right-aligned, running left over a vertical line.
    r.cabecalhoPagina.adicionaLinha("Grade", 60, 5, 0, 5).vertical = true;
    r.cabecalhoPagina.adicionaRotulo("lblValor", 61, 5, 8, 5, "VALOR EMPENHADO").alinhamento = Alinhamento::Direita;
    // Centred across the paper's edge.
    r.cabecalhoPagina.adicionaRotulo("lblFora", 180, 5, 10, 5, "TEXTO QUE SAI DO PAPEL").alinhamento =
        Alinhamento::Centro;
    r.detalhe.altura = 5;
    r.detalhe.adicionaCampo("NOME", "NOME", 0, 0, 20, 5);
    r.detalhe.adicionaCampo("COD", "COD", 30, 0, 60, 5);
    Componente& memo = r.detalhe.adicionaMemo("Obs", 100, 0, 60, 4, "primeira linha\nsegunda linha");
    memo.estica = false;   // one line high: the second is left out

    const Documento d = r.prepara();
    std::vector<TextoCortado> cortes = d.textosCortados();
    QStringList achados;
    // Each entry shows the page, band, component, full text, printed text and what the text ran
    // over. That last part is a component name, "papel" for the paper's edge, or empty for a plain
    // cut. lblSolto is absent because nothing lies to its right, and Obs appears once for each of
    // the two detail rows.
    for (const TextoCortado& c : cortes)
        achados << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(c.pagina)
                       .arg(c.banda, c.componente, c.texto, c.impresso, c.sobre);
    const QString cortado = d.textos("NOME").value(0);
    EXPECT_TRUE(nome.startsWith(cortado) && cortado.size() < nome.size()) << cortado.toStdString();
    const QString memoTexto = QStringLiteral("primeira linha\nsegunda linha");
    EXPECT_EQ(achados, QStringList({
                           QStringLiteral("0|CabecalhoPagina|lblFunc|FUNÇ|FUNÇ|lblSub"),
                           "0|CabecalhoPagina|lblValor|VALOR EMPENHADO|VALOR EMPENHADO|Grade",
                           "0|CabecalhoPagina|lblFora|TEXTO QUE SAI DO PAPEL|TEXTO QUE SAI DO PAPEL|papel",
                           QStringLiteral("0|Detalhe|NOME|%1|%2|").arg(nome, cortado),
                           "0|Detalhe|Obs|" + memoTexto + "|primeira linha|",
                           "0|Detalhe|Obs|" + memoTexto + "|primeira linha|",
                       }))
        << achados.join('\n').toStdString();

    // Laid out again with room, nothing is found.
    memo.estica = true;
    r.detalhe.componente("NOME")->area.setWidth(80);
    r.detalhe.componente("COD")->area.moveLeft(85);
    r.detalhe.componente("COD")->area.setWidth(14);
    // With recorta off, COD at 85..99 mm of the band runs on past 99 into Obs at 100. It is
    // reported as over Obs rather than cut, until the memo moves to 120.
    r.detalhe.componente("COD")->recorta = false;   // runs over the memo instead
    r.cabecalhoPagina.componente("lblFunc")->area.setWidth(10);
    r.cabecalhoPagina.componente("lblSub")->area.moveLeft(10);
    r.cabecalhoPagina.componente("lblValor")->area.setWidth(30);
    r.cabecalhoPagina.componente("lblValor")->area.moveLeft(62);
    r.cabecalhoPagina.componente("lblFora")->area.moveLeft(150);
    r.cabecalhoPagina.componente("lblFora")->area.setWidth(40);
    const Documento d2 = r.prepara();
    QStringList achados2;
    for (const TextoCortado& c : d2.textosCortados())
        achados2 << QStringLiteral("%1|%2|%3|%4").arg(c.componente, c.texto, c.impresso, c.sobre);
    EXPECT_EQ(achados2, QStringList({"COD|04.122.0003.2004.0000|04.122.0003.2004.0000|Obs"}))
        << achados2.join('\n').toStdString();
    memo.area.moveLeft(120);
    const Documento d3 = r.prepara();
    EXPECT_TRUE(d3.textosCortados().empty()) << d3.textosCortados().front().descricao().toStdString();
}

// A field may shrink its font to fit its width (never below its minimum) or
// word-wrap, growing its band; either way every character prints.
TEST(RelatorioLayout, CampoEncolheOuQuebraEmVezDeCortar)
{
    const QString codigo = QStringLiteral("04.122.0003.2004.0000");
    const QString nome = QStringLiteral("FORNECEDOR DE MATERIAL DE EXPEDIENTE E LIMPEZA LTDA");
    Relatorio r("Ajuste");
    r.defineDados(tabela({"COD", "NOME"}, {{codigo, nome}, {"1", "CURTO"}}));
    r.detalhe.altura = 5;
    Componente& cod = r.detalhe.adicionaCampo("COD", "COD", 0, 0, 25, 5);
    // A minimum size lets the field shrink its font, from the 8 the second row keeps, until the
    // code fits in 25 mm.
    cod.tamanhoMinimo = 5;
    Componente& n = r.detalhe.adicionaCampo("NOME", "NOME", 30, 0, 40, 5);
    // Wrapping places the name on several lines and grows the band, so the second row starts below
    // the last of them.
    n.quebraLinha = true;
    // This field has nothing to its right, so a text running past its 10 mm is not reported.
    r.detalhe.adicionaCampo("Depois", "COD", 80, 0, 10, 5).recorta = false;

    const Documento d = r.prepara();
    EXPECT_TRUE(d.textosCortados().empty()) << d.textosCortados().front().descricao().toStdString();
    const std::vector<Achado> codigos = d.procura("COD");
    ASSERT_EQ(codigos.size(), 2u);
    EXPECT_EQ(codigos[0].item->texto, codigo);
    EXPECT_LT(codigos[0].item->fonte.tamanho, 8);
    EXPECT_GE(codigos[0].item->fonte.tamanho, 5);
    EXPECT_EQ(codigos[1].item->fonte.tamanho, 8);   // what fits keeps its size
    // The name on several lines of the first row; the second row starts below them.
    const QStringList linhas = d.textos("NOME");
    ASSERT_GT(linhas.size(), 2);
    EXPECT_EQ(linhas.mid(0, linhas.size() - 1).join(' '), nome);
    EXPECT_EQ(linhas.last(), QStringLiteral("CURTO"));
    const std::vector<Achado> nomes = d.procura("NOME");
    EXPECT_GT(nomes.back().item->area.top(), nomes[nomes.size() - 2].item->area.top() + 2);
    EXPECT_GE(d.procura("Depois")[1].item->area.top(), nomes[nomes.size() - 2].item->area.top());

    // Below its minimum the code is still cut, and found.
    cod.tamanhoMinimo = 7.5;
    const std::vector<TextoCortado> cortes = r.prepara().textosCortados();
    ASSERT_EQ(cortes.size(), 1u);
    EXPECT_EQ(cortes[0].componente, QStringLiteral("COD"));
    EXPECT_EQ(cortes[0].texto, codigo);
}

// A name indented by leading blanks keeps its indent when it wraps: its later
// lines start under its first word, fitting the width left to them. Only an
// indented, left-aligned field hangs: a memo's paragraph indents its first
// line alone, and an indent of more than half the width is not kept.
struct CasoRecuo {
    const char* nome;
    bool memo;
    Alinhamento alinhamento;
    int brancos;          // blanks that open the text
    bool pendente;        // the later lines start under the first word
};

class RecuoNaQuebra : public ::testing::TestWithParam<CasoRecuo> {};

TEST_P(RecuoNaQuebra, LinhasSeguintesSobOPrimeiroCaractere)
{
    const CasoRecuo c = GetParam();
    const QString palavras = QStringLiteral(
        "CONTRIBUIÇÃO PATRONAL DO SERVIDOR ATIVO CIVIL AO REGIME PRÓPRIO DE PREVIDÊNCIA DOS SERVIDORES");
    const QString texto = QString(c.brancos, QLatin1Char(' ')) + palavras;
    Relatorio r("Recuo");
    r.defineDados(tabela({"NOME"}, {{texto}}));
    r.detalhe.altura = 4;
    Componente& n = c.memo ? r.detalhe.adicionaMemo("NOME", 30, 0, 60, 4)
                           : r.detalhe.adicionaCampo("NOME", "NOME", 30, 0, 60, 4);
    n.campo = QStringLiteral("NOME");
    n.quebraLinha = true;
    n.estica = true;
    n.alinhamento = c.alinhamento;

    const Documento d = r.prepara();
    EXPECT_TRUE(d.textosCortados().empty()) << d.textosCortados().front().descricao().toStdString();
    const std::vector<Achado> linhas = d.procura("NOME");
    ASSERT_GE(linhas.size(), 3u);
    const ItemColocado& primeira = *linhas[0].item;
    // The first line keeps the opening blanks and the first character after them.
    EXPECT_EQ(primeira.texto.left(c.brancos + 1), texto.left(c.brancos + 1));
    // When the indent hangs, the later lines start where the first word starts: the field's left
    // edge plus the measured width of the blanks.
    const double inicioDoTexto =
        primeira.area.left() + MedidorTexto::instancia().largura(primeira.fonte, QString(c.brancos, QLatin1Char(' ')));
    const double esperado = c.pendente ? inicioDoTexto : primeira.area.left();
    QStringList textos{primeira.texto};
    for (size_t k = 1; k < linhas.size(); ++k) {
        const ItemColocado& l = *linhas[k].item;
        EXPECT_NEAR(l.area.left(), esperado, 1e-9) << k;
        // Every line keeps the field's right edge, so a hanging line is narrower by the indent.
        EXPECT_NEAR(l.area.right(), primeira.area.right(), 1e-9) << k;
        EXPECT_FALSE(l.texto.startsWith(QLatin1Char(' '))) << k;
        textos << l.texto;
    }
    // Joining with single blanks restores the text, because the words here are separated by single
    // blanks.
    EXPECT_EQ(textos.join(QLatin1Char(' ')), texto);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RecuoNaQuebra,
    ::testing::Values(CasoRecuo{"campo recuado", false, Alinhamento::Esquerda, 6, true},
                      CasoRecuo{"campo recuado de um branco", false, Alinhamento::Esquerda, 1, true},
                      CasoRecuo{"campo sem recuo", false, Alinhamento::Esquerda, 0, false},
                      CasoRecuo{"campo a direita", false, Alinhamento::Direita, 6, false},
                      CasoRecuo{"recuo de mais da metade", false, Alinhamento::Esquerda, 40, false},
                      CasoRecuo{"memo com paragrafo recuado", true, Alinhamento::Esquerda, 6, false}),
    teste::nomePorTexto([](const CasoRecuo& c) { return c.nome; }));

TEST(RelatorioLayout, DadosDeUmClientDataSetNaOrdemEFiltroAtuais)
{
    ClientDataSet cds;
    cds.AddField("CONTA", FieldType::String, 10);
    cds.AddField("VALOR", FieldType::Float);
    cds.AddField("DOBRO", FieldType::Float, 0, false, FieldKind::Calculated);
    cds.OnCalcFields = [](ClientDataSet& d) {
        d.FieldByName("DOBRO").SetValue(d.FieldByName("VALOR").AsFloat() * 2);
    };
    cds.CreateDataSet();
    cds.AppendRecord({"B", 5.0});
    cds.AppendRecord({"A", 10.0});
    cds.AppendRecord({"A", 2.5});
    cds.AppendRecord({"C", 100.0});
    // The index orders rows by CONTA and the filter drops C, so the report reads A, A, B. Field
    // names are matched regardless of case ("conta", "dobro").
    cds.SetIndexFieldNames("CONTA");
    cds.SetFilter([](ClientDataSet& d) { return d.FieldByName("CONTA").AsString() != "C"; });
    cds.SetFiltered(true);

    Relatorio r("Cds");
    r.defineDados(cds);
    Grupo& g = r.adicionaGrupo("Conta", "conta");
    g.rodape.altura = 5;
    g.rodape.adicionaSoma("Soma", "dobro", 0, 0, 30, 5, "#,0.00");
    r.detalhe.altura = 5;
    r.detalhe.adicionaCampo("Conta", "CONTA", 0, 0, 10, 5);
    const Documento d = r.prepara();
    EXPECT_EQ(QStringList({"A", "A", "B"}), d.textos("Conta"));
    // DOBRO is computed per row, so the sums are 2 * (10 + 2.5) = 25 and 2 * 5 = 10.
    EXPECT_EQ(QStringList({"25,00", "10,00"}), d.textos("Soma"));
}

// Amounts of a packet summed by a report: the total is the exact sum, where
// adding the binary numbers would print 111.111.110.111,1110.
TEST(RelatorioLayout, SomaDeValoresMonetariosDeUmPacoteEExata)
{
    QByteArray linhas;
    for (int i = 0; i < 9; ++i)
        linhas += "<ROW CONTA=\"A\" VALOR=\"12345678901.2345\"/>";
    linhas += "<ROW CONTA=\"B\" VALOR=\"-0.005\"/><ROW CONTA=\"B\" VALOR=\"0.001\"/><ROW CONTA=\"B\"/>";
    ClientDataSet cds;
    cds.SetXMLData("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                   "<FIELD attrname=\"CONTA\" fieldtype=\"string\" WIDTH=\"5\"/>"
                   "<FIELD attrname=\"VALOR\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>"
                   "</FIELDS><PARAMS/></METADATA><ROWDATA>" + linhas + "</ROWDATA></DATAPACKET>");

    Relatorio r("Valores");
    r.defineDados(cds);
    Grupo& g = r.adicionaGrupo("Conta", "CONTA");
    g.rodape.altura = 5;
    g.rodape.adicionaSoma("Soma", "VALOR", 0, 0, 40, 5, "#,0.0000;-#,0.0000");
    g.rodape.adicionaSoma("Centavos", "VALOR", 40, 0, 40, 5, "#,0.00;-#,0.00");
    r.sumario.altura = 5;
    r.sumario.adicionaSoma("Total", "VALOR", 0, 0, 40, 5, "#,0.0000");
    r.detalhe.altura = 5;
    const Documento d = r.prepara();
    // Nine times 12345678901.2345 is exactly 111111110111.1105. B sums -0.005 + 0.001 = -0.004,
    // with its empty row adding nothing, and the grand total is 111111110111.1065.
    EXPECT_EQ(QStringList({"111.111.110.111,1105", "-0,0040"}), d.textos("Soma"));
    EXPECT_EQ(QStringList({"111.111.110.111,11", "0,00"}), d.textos("Centavos")); // never "-0,00"
    EXPECT_EQ(QStringList({"111.111.110.111,1065"}), d.textos("Total"));
}

} // namespace
