/*
 * Builds a sample landscape report over made-up budget rows. `dadosAmostra` fills an in-memory
 * table of eight columns, and `relatorioAmostra` binds that table to a report. The report has a
 * page header with a drawn emblem, titles and column heads, and a group per CODLO with a shaded
 * header and a footer of sums. It closes with a summary of grand totals, three signature blocks
 * and a page footer. The amount columns share the same x positions (95, 135, 175, 215, each 35 mm
 * wide) in the detail, the group footer and the summary, so every total lines up under its column.
 */
#include "AmostraRelatorio.h"

namespace vivez::teste {

std::shared_ptr<TabelaMemoria> dadosAmostra(int linhas)
{
    auto t = std::make_shared<TabelaMemoria>(
        QStringList{"CODLO", "NOMEUNIDADE", "CATEC", "NOMECATEC", "DOTAC", "EMPMES", "EMPACU", "SALDO"});
    const QStringList unidades{"SECRETARIA DE ADMINISTRAÇÃO", "SECRETARIA DE EDUCAÇÃO", "SECRETARIA DE SAÚDE",
                               "FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL", "CÂMARA MUNICIPAL"};
    const QStringList categorias{"Vencimentos e Vantagens Fixas", "Obrigações Patronais", "Material de Consumo",
                                 "Outros Serviços de Terceiros - Pessoa Jurídica", "Equipamentos e Material Permanente"};
    for (int i = 0; i < linhas; ++i) {
        // Seven consecutive rows share one unit code, so each group holds seven rows and the last
        // one may hold fewer. For example, i = 0..6 gives u = 0 and i = 7 gives u = 1. The % 1000
        // makes codes wrap after 7000 rows.
        const int u = (i / 7) % 1000;
        // The whole part is (i*37) % 900 + 100, which falls in 100..999, times 1000. The cents
        // come from i % 100. For example, i = 1 gives 137 * 1000 + 0.01 = 137000.01.
        const double dotac = 1000.0 * ((i * 37) % 900 + 100) + (i % 100) / 100.0;
        const double empMes = dotac / 12.0;
        // The months elapsed run from 1 to 12 with i % 12, so the accumulated amount never exceeds
        // the appropriation. The balance is zero, up to rounding, when i % 12 == 11.
        const double empAcu = empMes * ((i % 12) + 1);
        // The values must follow the column order given above. The unit code is padded to seven
        // digits, so 2000 + 0 gives "0002000". The economic category number 11..15 is padded to
        // two digits, giving "3.1.90.11.00".
        t->adicionaLinha({QStringLiteral("%1").arg(2000 + u, 7, 10, QChar('0')), unidades[u % unidades.size()],
                          QStringLiteral("3.1.90.%1.00").arg(11 + i % 5, 2, 10, QChar('0')),
                          categorias[i % categorias.size()], dotac, empMes, empAcu, dotac - empAcu});
    }
    return t;
}

std::unique_ptr<Relatorio> relatorioAmostra(int linhas)
{
    // The text before ';' formats positive amounts and the text after it formats negative ones, so
    // -1234.5 prints as "-1.234,50".
    const QString mascara = QStringLiteral("#,0.00;-#,0.00");
    auto r = std::make_unique<Relatorio>(QStringLiteral("FrmAnexo_V"));
    r->orientacao = Orientacao::Paisagem;
    r->defineDados(dadosAmostra(linhas));
    // The usable width is read after the orientation is set, so everything anchored on w uses the
    // landscape width rather than the portrait one.
    const double w = r->larguraUtil();   // 277 mm

    Banda& cab = r->cabecalhoPagina;
    cab.altura = 38;
    // A solid-colour 60x80 pixel image stands in for the emblem. It is drawn into a 12 x 14 mm box
    // at x 125.
    QImage brasao(60, 80, QImage::Format_RGB32);
    brasao.fill(QColor(40, 90, 160));
    cab.adicionaImagem("imgBrasao", 125, 0, 12, 14, brasao);
    // The frame starts 1 mm left of the image and 0.5 mm above it, and is 2 mm wider and 1 mm
    // taller, so it surrounds the image with a small border on every side.
    Componente& moldura = cab.adicionaRetangulo("retBrasao", 124, -0.5, 14, 15);
    moldura.espessura = 0.5;
    cab.adicionaRotulo("lblEstado", 0, 0, 120, 5, QStringLiteral("ESTADO DE PERNAMBUCO")).fonte.tamanho = 10;
    Componente& tc = cab.adicionaRotulo("lblTribunal", 0, 5, 120, 5, QStringLiteral("TRIBUNAL DE CONTAS"));
    tc.fonte.tamanho = 10;
    tc.fonte.negrito = true;
    Componente& nome = cab.adicionaRotulo("Nome", 0, 10, 200, 5, QStringLiteral("PREFEITURA MUNICIPAL DE EXEMPLO"));
    nome.fonte.tamanho = 10;
    nome.fonte.negrito = true;
    Componente& tit = cab.adicionaRotulo(
        "Titulo", 0, 16, w, 6, QStringLiteral("DEMONSTRATIVO DA DESPESA REALIZADA POR CATEGORIA ECONOMICA"));
    tit.fonte.tamanho = 11;
    tit.fonte.negrito = true;
    tit.alinhamento = Alinhamento::Centro;
    // Items anchored at w - 60 with a 60 mm width end exactly at the right edge of the usable
    // width, which is 217..277 with w = 277.
    Componente& anexo = cab.adicionaRotulo("lblAnexo", w - 60, 0, 60, 5, QStringLiteral("ANEXO TC-05"));
    anexo.alinhamento = Alinhamento::Direita;
    anexo.fonte.negrito = true;
    // With no text given, the page-number component prints its default "Página N de M" form.
    cab.adicionaNumeroPagina("lblPagina", w - 60, 5, 60, 5).alinhamento = Alinhamento::Direita;
    cab.adicionaRotulo("MesRef", w - 60, 10, 60, 5, QStringLiteral("Março/2013")).alinhamento = Alinhamento::Direita;
    cab.adicionaLinha("linCab1", 0, 24, w);
    // Each column head has a name, a text and an x position with a width. The x positions match
    // those of the detail values further down.
    const struct {
        const char* nome;
        const char* texto;
        double x, larg;
    } colunas[] = {{"hCategoria", "Categoria", 0, 90},          {"hCreditos", "Total de Créditos", 95, 35},
                   {"hEmpMes", "Empenhado Mês", 135, 35},       {"hEmpAcu", "Empenhado Ano", 175, 35},
                   {"hSaldo", "Saldo Disponível", 215, 35}};
    for (const auto& c : colunas) {
        Componente& h = cab.adicionaRotulo(c.nome, c.x, 26, c.larg, 5, QString::fromUtf8(c.texto));
        h.fonte.negrito = true;
        // Only the first head, at x 0, stays left-aligned over the category names. The amount
        // heads are right-aligned like the amounts beneath them.
        if (c.x > 0)
            h.alinhamento = Alinhamento::Direita;
    }
    cab.adicionaLinha("linCab2", 0, 32, w);

    // The group breaks each time CODLO changes. With mantemJunto, a group that does not fit in the
    // space left on a page starts on the next page.
    Grupo& g = r->adicionaGrupo("Unidade", "CODLO");
    g.mantemJunto = true;
    g.cabecalho.altura = 7;
    g.cabecalho.corFundo = QColor(225, 225, 225);
    Componente& codlo = g.cabecalho.adicionaCampo("CODLO", "CODLO", 0, 1, 20, 5);
    codlo.fonte.negrito = true;
    g.cabecalho.adicionaCampo("NOMEUNIDADE", "NOMEUNIDADE", 22, 1, 150, 5).fonte.negrito = true;

    Banda& det = r->detalhe;
    det.altura = 5;
    det.corAlternada = QColor(242, 242, 242);
    det.adicionaCampo("catec", "CATEC", 0, 0.5, 25, 4);
    det.adicionaCampo("NOMECATEC", "NOMECATEC", 26, 0.5, 64, 4);
    const struct {
        const char* nome;
        const char* campo;
        double x;
    } valores[] = {{"DotacaoAtu", "DOTAC", 95}, {"EmpMes", "EMPMES", 135}, {"EmpAcu", "EMPACU", 175},
                   {"SaldoDisponivel", "SALDO", 215}};
    // Each amount column adds a detail field, a unit total and a grand total at the same x. The
    // "TotUn" and "TotGer" prefixes give each of the three a distinct component name.
    for (const auto& v : valores) {
        det.adicionaCampo(v.nome, v.campo, v.x, 0.5, 35, 4, mascara).alinhamento = Alinhamento::Direita;
        g.rodape.adicionaSoma(QStringLiteral("TotUn") + v.nome, v.campo, v.x, 1.5, 35, 4, mascara).fonte.negrito =
            true;
        r->sumario.adicionaSoma(QStringLiteral("TotGer") + v.nome, v.campo, v.x, 2, 35, 4, mascara).fonte.negrito =
            true;
    }
    g.rodape.altura = 8;
    // The rule spans x 95 to 250, covering the four amount columns and nothing of the category
    // text.
    g.rodape.adicionaLinha("linUn", 95, 0.5, 155);
    g.rodape.adicionaRotulo("lblTotUn", 26, 1.5, 60, 4, QStringLiteral("Total Unidade")).fonte.negrito = true;

    Banda& sum = r->sumario;
    // Forty millimetres leave room for the grand totals at y 2 and for the signature line, name
    // and role at y 24, 29 and 33.
    sum.altura = 40;
    sum.adicionaLinha("linSum", 0, 0.5, w);
    sum.adicionaRotulo("lblTotGer", 26, 2, 60, 4, QStringLiteral("TOTAL GERAL")).fonte.negrito = true;
    const struct {
        const char* nome;
        const char* cargo;
        const char* n;
        const char* c;
        double x;
    } assinaturas[] = {{"nome2", "cargo2", "JOSÉ DA SILVA", "Prefeito", 0},
                       {"nome3", "cargo3", "MARIA DE SOUZA", "Tesoureira", 95},
                       {"nome1", "cargo1", "ANTÔNIO PEREIRA", "Contador CRC-PE 012345/O", 190}};
    // Three 85 mm blocks sit at x 0, 95 and 190. The last one ends at 275, inside the 277 mm
    // usable width.
    for (const auto& a : assinaturas) {
        sum.adicionaRotulo(QStringLiteral("linAss") + a.nome, a.x, 24, 85, 4,
                           QStringLiteral("__________________________________"))
            .alinhamento = Alinhamento::Centro;
        sum.adicionaRotulo(a.nome, a.x, 29, 85, 4, QString::fromUtf8(a.n)).alinhamento = Alinhamento::Centro;
        sum.adicionaRotulo(a.cargo, a.x, 33, 85, 4, QString::fromUtf8(a.c)).alinhamento = Alinhamento::Centro;
    }

    r->rodapePagina.altura = 6;
    r->rodapePagina.adicionaLinha("linRod", 0, 0.5, w);
    Componente& casa = r->rodapePagina.adicionaRotulo("lblSoftware", 0, 1.5, 150, 4,
                                                       QStringLiteral("VIV-EZ - Sistema de Prestação de Contas"));
    casa.fonte.tamanho = 7;
    casa.fonte.italico = true;
    return r;
}

} // namespace vivez::teste
