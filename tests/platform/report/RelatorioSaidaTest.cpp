/*
 * Tests report output: preparing a report into a paginated document, exporting it to PDF and ANSI
 * text, sending previews to a folder, paging through the preview screen, overriding components
 * from .rtm template files, and filling a report from a database query, plus a disabled benchmark.
 * Small helpers read files back, count PDF page objects and build a one-column report whose row
 * count sets its page count. The preview destination is set through a static call on Relatorio, so
 * its test clears it again before asserting. The ModeloRelatorioTest fixture builds a fixed header
 * and footer in SetUp and writes template files into its own temporary folder.
 */
#include "AmostraRelatorio.h"
#include "common/BancoTeste.h"

#include "platform/Mensagens.h"
#include "platform/TextoAnsi.h"
#include "platform/report/ModeloRelatorio.h"
#include "platform/report/PintorRelatorio.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TelaVisualizacao.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include "platform/Firebird.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vivez;

namespace {

QByteArray leArquivo(const QString& caminho)
{
    QFile f(caminho);
    // An unreadable file yields an empty array, so the caller's comparisons fail instead of the
    // test crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int paginasDoPdf(const QByteArray& pdf)
{
    // The lookahead keeps "/Type /Pages" (the page-tree node) out of the count. Latin-1 maps each
    // byte to one character, so binary streams cannot break matching. The static regex is compiled
    // only once.
    static const QRegularExpression pagina(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(pdf).count(pagina));
}

// Each row is one field 10 high. The tests rely on 1 row giving one page, 40 rows two pages and 60
// rows three pages.
std::unique_ptr<Relatorio> relatorioDePaginas(const QString& nome, int linhas)
{
    auto r = std::make_unique<Relatorio>(nome);
    auto t = std::make_shared<TabelaMemoria>(QStringList{"N"});
    for (int i = 0; i < linhas; ++i)
        t->adicionaLinha({i});
    r->defineDados(t);
    r->detalhe.altura = 10;
    r->detalhe.adicionaCampo("N", "N", 0, 0, 20, 10);
    return r;
}

TEST(RelatorioSaida, AmostraEmPdfComTodasAsPaginas)
{
    // 300 sample rows must spread over more than five pages for the checks below to mean anything.
    auto r = teste::relatorioAmostra(300);
    const Documento d = r->prepara();
    ASSERT_GT(d.totalPaginas(), 5);
    // The first page's label already carries the final page total.
    EXPECT_EQ(QStringLiteral("Página 1 de %1").arg(d.totalPaginas()), d.textos("lblPagina").value(0));
    const auto brasao = d.procura("imgBrasao");
    // The crest image is placed once on every page, so the number of hits equals the page count.
    ASSERT_EQ(size_t(d.totalPaginas()), brasao.size());
    EXPECT_EQ(TipoItem::Imagem, brasao[0].item->tipo);
    EXPECT_EQ(QRectF(135, 10, 12, 14), brasao[0].item->area);

    QTemporaryDir dir;
    const QString arquivo = dir.filePath("amostra.pdf");
    ASSERT_TRUE(r->exportaPdf(arquivo));
    const QByteArray pdf = leArquivo(arquivo);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The exported file must contain exactly as many page objects as the prepared document.
    EXPECT_EQ(d.totalPaginas(), paginasDoPdf(pdf));
    // For a look at the result: VIVEZ_AMOSTRA_RELATORIO=/some/file.pdf
    const QString copia = qEnvironmentVariable("VIVEZ_AMOSTRA_RELATORIO");
    // The optional copy is written only when the variable is set, and its result is not checked.
    if (!copia.isEmpty())
        r->exportaPdf(copia);
}

TEST(RelatorioSaida, PdfQueNaoPodeSerGravadoDizPorQue)
{
    auto r = relatorioDePaginas("Falha", 3);
    QTemporaryDir dir;
    QString erro;
    // The subfolders do not exist, so export fails and must also fill the error text.
    EXPECT_FALSE(ExportaPdf(r->prepara(), dir.filePath("nao/existe/x.pdf"), &erro));
    EXPECT_FALSE(erro.isEmpty());
}

TEST(RelatorioSaida, TextoDosItensEmArquivoAnsi)
{
    Relatorio r("Texto");
    r.detalhe.altura = 5;
    r.detalhe.adicionaRotulo("lblA", 0, 0, 50, 5, QStringLiteral("Período; até"));
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("itens.csv");
    ASSERT_TRUE(ExportaTexto(r.prepara(), arquivo));
    // The label placed at 0,0 comes out at 10.0;10.0, so coordinates are those on the page. Its
    // text contains the separator, so it is quoted. The line ends in CRLF and is compared as ANSI
    // bytes.
    EXPECT_EQ(paraAnsi(QStringLiteral("1;Detalhe;lblA;10.0;10.0;\"Período; até\"\r\n")), leArquivo(arquivo));
}

TEST(RelatorioSaida, DestinoDasVisualizacoesRecebeUmPdfPorRelatorio)
{
    QTemporaryDir dir;
    GravadorMensagens mensagens;
    QStringList avisados;
    // The callback records the path of each PDF written while previewing.
    Relatorio::defineDestinoVisualizacao(dir.path(), [&](const QString& a) { avisados << a; });
    // Two reports previewed one after the other, as annex TC-15 does.
    relatorioDePaginas("Detalhamento", 40)->visualiza();
    relatorioDePaginas("Termo", 1)->visualiza();
    // An empty path turns the destination off; the last assertion checks that it really is
    // cleared.
    Relatorio::defineDestinoVisualizacao(QString());

    ASSERT_EQ(2, avisados.size());
    // Only the "_<report name>.pdf" ending is fixed; the prefix is not checked.
    EXPECT_TRUE(avisados[0].endsWith("_Detalhamento.pdf")) << avisados[0].toStdString();
    EXPECT_TRUE(avisados[1].endsWith("_Termo.pdf")) << avisados[1].toStdString();
    EXPECT_EQ(2, paginasDoPdf(leArquivo(avisados[0])));
    EXPECT_EQ(1, paginasDoPdf(leArquivo(avisados[1])));
    // With a destination set, previewing writes files without showing any message.
    EXPECT_TRUE(mensagens.mostradas().isEmpty());
    EXPECT_TRUE(Relatorio::destinoVisualizacao().isEmpty());
}

TEST(RelatorioSaida, TelaDeVisualizacaoNavegaPelasPaginas)
{
    TelaVisualizacao tela(relatorioDePaginas("Navega", 60)->prepara());   // 3 pages
    auto* lbl = tela.findChild<QLabel*>("lblPagina");
    auto* proxima = tela.findChild<QPushButton*>("btnProxima");
    auto* ultima = tela.findChild<QPushButton*>("btnUltima");
    auto* anterior = tela.findChild<QPushButton*>("btnAnterior");
    ASSERT_TRUE(lbl && proxima && ultima && anterior);
    EXPECT_EQ(QStringLiteral("Página 1 de 3"), lbl->text());
    // On the first page there is no previous page, so that button is disabled.
    EXPECT_FALSE(anterior->isEnabled());
    EXPECT_DOUBLE_EQ(1.0, tela.zoom());
    proxima->click();
    EXPECT_EQ(QStringLiteral("Página 2 de 3"), lbl->text());
    ultima->click();
    EXPECT_EQ(QStringLiteral("Página 3 de 3"), lbl->text());
    // On the last page both forward buttons are disabled.
    EXPECT_FALSE(proxima->isEnabled());
    EXPECT_FALSE(ultima->isEnabled());
    // At 100 % the sheet is as wide as the paper on this screen.
    auto* folha = tela.findChild<QWidget*>("folhaVisualizacao");
    ASSERT_TRUE(folha);
    // A4 is 210 mm wide. At 96 dpi this gives 210 × 96 / 25.4 ≈ 793.7, truncated to 793 pixels.
    EXPECT_EQ(int(210.0 * folha->logicalDpiX() / 25.4), folha->width());

    QTemporaryDir dir;
    // Saving from the preview writes all three pages, not just the one on screen.
    EXPECT_TRUE(tela.salva(dir.filePath("navega.pdf")));
    EXPECT_EQ(3, paginasDoPdf(leArquivo(dir.filePath("navega.pdf"))));
}

class ModeloRelatorioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The built-in layout is a title, a "Nome" label with no text yet, and a footer. The
        // templates override it.
        r.cabecalhoPagina.altura = 20;
        r.cabecalhoPagina.adicionaRotulo("lblTitulo", 0, 0, 150, 6, QStringLiteral("BALANCETE FINANCEIRO"));
        r.cabecalhoPagina.adicionaRotulo("Nome", 0, 8, 150, 5);
        r.rodapePagina.altura = 5;
        r.rodapePagina.adicionaRotulo("lblRodape", 0, 0, 100, 5, QStringLiteral("rodapé"));
    }
    // A failed ASSERT here returns only from this helper, not from the calling test.
    void grava(const QString& nome, const QByteArray& bytes)
    {
        QFile f(dir.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    Relatorio r{QStringLiteral("FrmAnexo_I")};
    QTemporaryDir dir;
};

TEST_F(ModeloRelatorioTest, ModeloSobrepoeComponentesPeloNomeEmQualquerCaixa)
{
    // A lowercase file name and an uppercase section still match "FrmAnexo_I" and "lblTitulo". The
    // unknown section and the bad size must not stop loading.
    grava("vivez_frmanexo_i.rtm", QStringLiteral("; layout do município\n"
                                                 "[LBLTITULO]\n"
                                                 "Texto=BALANCETE FINANCEIRO E ORÇAMENTÁRIO\n"
                                                 "Esquerda=20,5\n"
                                                 "Topo=1\n"
                                                 "Negrito=Sim\n"
                                                 "Tamanho=12\n"
                                                 "Alinhamento=Centro\n"
                                                 "[lblRodape]\n"
                                                 "Visivel=Não\n"
                                                 "[Inexistente]\n"
                                                 "Texto=x\n"
                                                 "[Nome]\n"
                                                 "Tamanho=grande\n"
                                                 "Fonte=Times New Roman\n")
                                      .toUtf8());
    GravadorMensagens mensagens;
    ASSERT_TRUE(r.aplicaModelo(dir.path(), "FrmAnexo_I"));
    r.defineTexto("Nome", QStringLiteral("PREFEITURA"));   // the form fills the labels after loading
    const Documento d = r.prepara();

    const auto titulo = d.procura("lblTitulo");
    ASSERT_EQ(1u, titulo.size());
    EXPECT_EQ(QStringLiteral("BALANCETE FINANCEIRO E ORÇAMENTÁRIO"), titulo[0].item->texto);
    // Esquerda 20,5 (decimal comma) and Topo 1 come out as 30.5 and 11. That is 10 more on each
    // axis, the same shift seen in the text export.
    EXPECT_DOUBLE_EQ(30.5, titulo[0].item->area.left());
    EXPECT_DOUBLE_EQ(11.0, titulo[0].item->area.top());
    EXPECT_TRUE(titulo[0].item->fonte.negrito);
    EXPECT_DOUBLE_EQ(12.0, titulo[0].item->fonte.tamanho);
    EXPECT_EQ(Alinhamento::Centro, titulo[0].item->alinhamento);
    // Visivel=Não removes the footer label from the prepared document altogether.
    EXPECT_TRUE(d.procura("lblRodape").empty());
    const auto nome = d.procura("Nome");
    EXPECT_EQ(QStringLiteral("PREFEITURA"), nome[0].item->texto);
    EXPECT_DOUBLE_EQ(8.0, nome[0].item->fonte.tamanho);   // the bad size was skipped
    EXPECT_EQ(QStringLiteral("Times New Roman"), nome[0].item->fonte.familia);
    EXPECT_TRUE(mensagens.mostradas().isEmpty());

    QStringList avisos;
    // The text has an unknown section, a non-numeric size and an empty colour, and three warnings
    // are expected.
    AplicaModeloTexto(r, QStringLiteral("[Inexistente]\nTexto=x\n[Nome]\nTamanho=grande\nCor=\n"), &avisos);
    EXPECT_EQ(3, avisos.size()) << avisos.join('|').toStdString();
}

TEST_F(ModeloRelatorioTest, SemModeloFicaOLayoutEmbutidoSemMensagem)
{
    GravadorMensagens mensagens;
    // No template in the folder, a missing folder and an empty folder all return false without a
    // message.
    EXPECT_FALSE(r.aplicaModelo(dir.path(), "FrmAnexo_I"));
    EXPECT_FALSE(r.aplicaModelo(dir.path() + "/nao-existe", "FrmAnexo_I"));
    EXPECT_FALSE(r.aplicaModelo(QString(), "FrmAnexo_I"));
    // A name that tries to leave the folder finds nothing.
    grava("VIVEZ_x.RTM", "[lblTitulo]\nTexto=fora\n");
    // "../x" from dir/sub would reach dir/VIVEZ_x.RTM. It is not loaded, and the title keeps its
    // built-in text.
    EXPECT_FALSE(r.aplicaModelo(dir.path() + "/sub", "../x"));
    EXPECT_EQ(QStringList({"BALANCETE FINANCEIRO"}), r.prepara().textos("lblTitulo"));
    EXPECT_TRUE(mensagens.mostradas().isEmpty());
}

TEST_F(ModeloRelatorioTest, ModeloGravadoEmLatin1TambemEhLido)
{
    // The bytes are Latin-1 for Ç and Á, not UTF-8, and lines end in CRLF. The uppercase file name
    // must still be found.
    grava("VIVEZ_FrmAnexo_I.RTM", QByteArray("[lblTitulo]\r\nTexto=OR\xC7" "AMENT\xC1RIO\r\n"));
    ASSERT_TRUE(r.aplicaModelo(dir.path(), "FrmAnexo_I"));
    EXPECT_EQ(QStringList({QStringLiteral("ORÇAMENTÁRIO")}), r.prepara().textos("lblTitulo"));
}

class RelatorioBanco : public TesteComBanco {};

TEST_F(RelatorioBanco, DadosDeUmaConsultaAoBanco)
{
    Comando q(banco.contabil());
    // Account A has 10.50 + 2.25 = 12.75 and account B has -1, so there are two groups.
    q.prepara("SELECT 'A' AS CONTA, CAST(10.50 AS NUMERIC(14,2)) AS VALOR FROM RDB$DATABASE "
              "UNION ALL SELECT 'A', CAST(2.25 AS NUMERIC(14,2)) FROM RDB$DATABASE "
              "UNION ALL SELECT 'B', CAST(-1 AS NUMERIC(14,2)) FROM RDB$DATABASE");
    q.executa();
    Relatorio r("Consulta");
    r.defineDados(std::make_shared<TabelaMemoria>(TabelaMemoria::deQuery(q)));
    // The lowercase "conta" must match the column CONTA returned by the query.
    Grupo& g = r.adicionaGrupo("Conta", "conta");   // field names in any case
    g.rodape.altura = 5;
    g.rodape.adicionaSoma("Soma", "valor", 0, 0, 30, 5, "#,0.00;-#,0.00");
    r.detalhe.altura = 5;
    // There is one sum per group footer, formatted with a comma as the decimal separator.
    EXPECT_EQ(QStringList({"12,75", "-1,00"}), r.prepara().textos("Soma"));
}

// Not run by default (a benchmark, not a test):
//   test_platform --gtest_also_run_disabled_tests --gtest_filter='*DezMil*'
TEST(RelatorioDesempenho, DISABLED_DezMilLinhasDiagramadasEExportadas)
{
    auto memoria = [] {
        // The resident memory is read from /proc/self/status, which exists only on Linux. "?" is
        // returned when it cannot be found.
        QFile f("/proc/self/status");
        f.open(QIODevice::ReadOnly);
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.startsWith("VmRSS:"))
                return l.mid(6).trimmed();
        return QByteArray("?");
    };
    const QByteArray antes = memoria();
    QElapsedTimer t;
    t.start();
    auto r = teste::relatorioAmostra(10000);
    const Documento d = r->prepara();
    // restart() returns the layout time and resets the timer, so the elapsed time measures only
    // the PDF export.
    const qint64 diagramacao = t.restart();
    QTemporaryDir dir;
    ASSERT_TRUE(ExportaPdf(d, dir.filePath("dezmil.pdf")));
    const qint64 exportacao = t.elapsed();
    std::printf("10000 linhas: %d páginas, diagramação %lld ms, PDF %lld ms (%lld KiB), memória %s -> %s\n",
                d.totalPaginas(), diagramacao, exportacao, QFileInfo(dir.filePath("dezmil.pdf")).size() / 1024,
                antes.constData(), memoria().constData());
}

} // namespace
