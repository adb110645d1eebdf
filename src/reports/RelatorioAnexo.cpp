/*
 * Builds the pieces that the annex-menu reports share: the client record read from CADCLI,
 * conversions of amounts and period texts, the common page heading, the signature block and footer
 * laid out on report bands, and helpers that add right-aligned, summed or shrinking amount
 * components. NovoRelatorioAnexo lays out the heading with `Nome` and `MesRef` left empty.
 * VisualizaRelatorio later applies any template and then calls PreencheCabecalho, which fills
 * those labels and the signature labels by component name. The names used at layout time must
 * therefore match the ones filled in. TFormExecucao is the run window, and a click on its button
 * calls the subclass's SpeedButton1Click.
 */
#include "reports/RelatorioAnexo.h"

#include "data/Configuracao.h"
#include "data/Conexao.h"
#include "platform/report/MascaraRelatorio.h"
#include "text/UFuncoesTexto.h"
#include "ui/f_Aguarde.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vivez {

FonteTexto FonteRelatorio(double tamanho, bool negrito)
{
    FonteTexto f;
    f.tamanho = tamanho;
    f.negrito = negrito;
    return f;
}

Componente& RotuloFormatado(Banda& banda, const QString& nome, double x, double y, double largura, double altura,
                            const QString& texto, double tamanho, bool negrito, Alinhamento alinhamento)
{
    Componente& c = banda.adicionaRotulo(nome, x, y, largura, altura, texto);
    c.fonte = FonteRelatorio(tamanho, negrito);
    c.alinhamento = alinhamento;
    return c;
}

// Reads the query at its current row after opening, which is the first row of CADCLI. Every column
// except MEXER goes through FindField first, so a column the table lacks gives an empty text.
ClienteRelatorio ClienteRelatorio::le(Conexao* conexao)
{
    Consulta q(conexao);
    q.setSQL(QStringLiteral("SELECT * FROM CADCLI"));
    q.Open();
    ClienteRelatorio c;
    auto campo = [&q](const char* nome) {
        return q.FindField(QLatin1String(nome)) ? q.FieldByName(QLatin1String(nome)).AsString() : QString();
    };
    c.nome = campo("CLNT1");
    // MEXER is read without the FindField check that the other columns get.
    c.ano = q.FieldByName(QStringLiteral("MEXER")).AsInteger();
    c.nome1 = campo("CONN");
    c.cargo1 = campo("CON");
    c.nome2 = campo("PREN");
    c.cargo2 = campo("PRE");
    c.nome3 = campo("TESN");
    c.cargo3 = campo("TES");
    c.cidade = campo("CID");
    return c;
}

QVariant ValorRelatorio(Dinheiro valor)
{
    // The report layer prints and sums amounts exactly.
    return QVariant::fromValue(valor);
}

// Formats through the same QVariant that report fields receive, so a computed label is formatted
// from the same value a field of that amount would get.
QString TextoValor(Dinheiro valor, const QString& mascara)
{
    return FormataValorRelatorio(ValorRelatorio(valor), mascara, true);
}

// Only dot-separated dates parse. " 05.03.2013 " gives 5 March 2013 because the text is trimmed
// first. "05/03/2013" or an impossible day gives a null, invalid date.
QDate DataDoPeriodo(const QString& texto)
{
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd.MM.yyyy"));
}

QDate DataDoPeriodoObrigatoria(const QString& texto)
{
    const QDate data = DataDoPeriodo(texto);
    // The message shows the text with dots turned into slashes, so "31.02.2013" is reported as
    // '31/02/2013'.
    if (!data.isValid())
        throw ErroConversao(QStringLiteral("'%1' não é uma data válida").arg(QString(texto).replace(QLatin1Char('.'), QLatin1Char('/'))));
    return data;
}

QString TextoDoPeriodo(const QDate& data)
{
    return data.toString(QStringLiteral("dd.MM.yyyy"));
}

QString MesRefPeriodo(const QString& inicio, const QString& fim)
{
    // "01.01.2013" and "31.01.2013" give "01/01/2013 até 31/01/2013". The replace runs on the
    // joined text, so a dot anywhere in either argument becomes a slash.
    QString t = inicio + QStringLiteral(" até ") + fim;
    return t.replace(QLatin1Char('.'), QLatin1Char('/'));
}

QString MesRefMes(int mes, int ano)
{
    const QString nome = NomeMes(mes);
    return nome + QLatin1Char('/') + QString::number(ano);
}

double MontaCabecalhoAnexo(Relatorio& r, const QString& titulo, const QString& anexo)
{
    Banda& b = r.cabecalhoPagina;
    const double largura = r.larguraUtil();
    // A margin of 45 on each side is kept for the annex number and page number. The centred lines
    // take the middle: a width of 190 gives a middle of 100, from x 45 to 145, and lblAnexo runs
    // from 145 to 190.
    const double meio = largura - 90;
    RotuloFormatado(b, QStringLiteral("lblEstado"), 45, 0, meio, 4.5, QStringLiteral("ESTADO DE PERNAMBUCO"), 9, false,
                    Alinhamento::Centro);
    RotuloFormatado(b, QStringLiteral("lblTribunal"), 45, 4.5, meio, 4.5, QStringLiteral("TRIBUNAL DE CONTAS"), 9, true,
                    Alinhamento::Centro);
    // The entity name is created empty for PreencheCabecalho to fill. It shrinks down to 5 points
    // to fit the middle width instead of being cut.
    RotuloFormatado(b, QStringLiteral("Nome"), 45, 9, meio, 5, QString(), 10, true, Alinhamento::Centro).tamanhoMinimo =
        5;
    RotuloFormatado(b, QStringLiteral("Titulo"), 45, 14, meio, 5, titulo, 10, true, Alinhamento::Centro);
    RotuloFormatado(b, QStringLiteral("lblAnexo"), largura - 45, 0, 45, 5, anexo, 10, true, Alinhamento::Direita);
    Componente& pag = b.adicionaNumeroPagina(QStringLiteral("lblPagina"), largura - 45, 5, 45, 4);
    pag.alinhamento = Alinhamento::Direita;
    // `MesRef` is also created empty and is filled by PreencheCabecalho with the period text.
    RotuloFormatado(b, QStringLiteral("MesRef"), largura - 60, 9, 60, 4.5, QString(), 9, true, Alinhamento::Direita);
    b.adicionaLinha(QStringLiteral("linCabecalho"), 0, 20, largura);
    // The band height and the returned height are both 21, just below the rule at 20.
    b.altura = 21;
    return 21;
}

std::unique_ptr<Relatorio> NovoRelatorioAnexo(const QString& nome, const QString& anexo, const QString& titulo,
                                              Orientacao orientacao)
{
    auto r = std::make_unique<Relatorio>(nome);
    r->tituloJanela = anexo;
    r->orientacao = orientacao;
    MontaCabecalhoAnexo(*r, titulo, anexo);
    return r;
}

double MontaAssinaturas(Banda& banda, double y, double largura, const QList<int>& ordem, double x0)
{
    // The width from x0 is split evenly among the entries of `ordem`, with 5 of margin on each
    // side of each label. A width of 180 with three entries gives columns of 60, with labels 50
    // wide at x 5, 65 and 125.
    const double coluna = (largura - x0) / double(ordem.size());
    const double larg = coluna - 10;
    // By default, left to right: head of the body, treasurer, accountant.
    for (int i = 0; i < ordem.size(); ++i) {
        const double x = x0 + i * coluna + 5;
        // Component names carry the number taken from `ordem`, so the default {2, 3, 1} creates
        // nome2, nome3 and nome1. These are the names PreencheCabecalho looks for.
        const int n = ordem[i];
        // The underscores, names and titles shrink to fit their column.
        RotuloFormatado(banda, QStringLiteral("lblLinha%1").arg(n), x, y + 12, larg, 4, QString(45, QLatin1Char('_')),
                        8, false, Alinhamento::Centro)
            .tamanhoMinimo = 5;
        RotuloFormatado(banda, QStringLiteral("nome%1").arg(n), x, y + 16, larg, 4, QString(), 8, true,
                        Alinhamento::Centro)
            .tamanhoMinimo = 5;
        RotuloFormatado(banda, QStringLiteral("cargo%1").arg(n), x, y + 20, larg, 4, QString(), 8, false,
                        Alinhamento::Centro)
            .tamanhoMinimo = 5;
    }
    // The band only grows when the block would pass its bottom; a taller band keeps its height.
    // The returned 25 does not depend on `y`.
    banda.altura = std::max(banda.altura, y + 25);
    return 25;
}

void MontaRodapeSoftware(Relatorio& r)
{
    Banda& b = r.rodapePagina;
    b.adicionaLinha(QStringLiteral("linRodape"), 0, 0.5, r.larguraUtil());
    RotuloFormatado(
        b, QStringLiteral("lblSoftware"), 0, 1, r.larguraUtil(), 3.5,
        QStringLiteral("VIV-EZ - Módulo de Prestação de Contas ao Tribunal de Contas do Estado de Pernambuco"), 6,
        false, Alinhamento::Esquerda);
    // Same rule as the signature block: the footer is at least 5 tall, and a taller footer stays
    // as it was.
    b.altura = std::max(b.altura, 5.0);
}

void PreencheCabecalho(Relatorio& r, const ClienteRelatorio& c, const QString& mesRef)
{
    r.defineTexto(QStringLiteral("Nome"), c.nome);
    r.defineTexto(QStringLiteral("MesRef"), mesRef);
    // Pairs each signature component name with the client field it shows. Each name is set only
    // when the report has that component, whereas `Nome` and `MesRef` are always set.
    const std::pair<const char*, const QString*> assinaturas[] = {
        {"nome1", &c.nome1}, {"cargo1", &c.cargo1}, {"nome2", &c.nome2},
        {"cargo2", &c.cargo2}, {"nome3", &c.nome3}, {"cargo3", &c.cargo3},
    };
    for (const auto& [nome, texto] : assinaturas)
        if (r.componente(QLatin1String(nome)))
            r.defineTexto(QLatin1String(nome), *texto);
}

void MontaTitulos(Banda& banda, const QList<TituloColuna>& titulos, double altura)
{
    for (const TituloColuna& t : titulos)
        RotuloFormatado(banda, t.nome, t.x, t.y, t.largura, altura, t.texto, 8, true, t.alinhamento);
}

void MontaTitulosAnexo(Relatorio& r, double y, const QList<TituloColuna>& titulos)
{
    // The labels use the default height of 4 at their own `y`. The rule at y + 9.5 and the band
    // height of y + 10 leave room for headings stacked on two lines.
    MontaTitulos(r.cabecalhoPagina, titulos);
    r.cabecalhoPagina.adicionaLinha(QStringLiteral("linTitulos"), 0, y + 9.5, r.larguraUtil());
    r.cabecalhoPagina.altura = y + 10;
}

Componente& ValorDaLinha(Banda& banda, const QString& nome, const QString& campo, double x, double y, double largura,
                         const QString& mascara)
{
    // Keeps the band's font, unlike CampoValor, which forces 7 points and shrinking.
    Componente& c = banda.adicionaCampo(nome, campo, x, y, largura, 4, mascara);
    c.alinhamento = Alinhamento::Direita;
    return c;
}

Componente& TotalDaColuna(Banda& banda, const QString& nome, Dinheiro valor, double x, double y, double largura,
                          const QString& mascara)
{
    Componente& c = banda.adicionaRotulo(nome, x, y, largura, 4, TextoValor(valor, mascara));
    c.alinhamento = Alinhamento::Direita;
    c.fonte.negrito = true;
    return c;
}

Componente& CampoValor(Banda& banda, const QString& nome, const QString& campo, double x, double y, double largura,
                       const QString& mascara)
{
    Componente& c = banda.adicionaCampo(nome, campo, x, y, largura, 4, mascara);
    c.alinhamento = Alinhamento::Direita;
    c.fonte = FonteRelatorio(7);
    c.tamanhoMinimo = MenorFonteValor;
    return c;
}

Componente& SomaValor(Banda& banda, const QString& nome, const QString& campo, double x, double y, double largura,
                      const QString& mascara)
{
    Componente& c = banda.adicionaSoma(nome, campo, x, y, largura, 4, mascara);
    c.alinhamento = Alinhamento::Direita;
    c.fonte = FonteRelatorio(7, true);
    c.tamanhoMinimo = MenorFonteValor;
    return c;
}

namespace {
// A missing component becomes an ErroRelatorio naming both the report and the component. A
// misspelled name in the lists of QuebraNomes or EncolheTextos therefore fails with a readable
// message.
Componente& componenteDe(Relatorio& r, const QString& nome)
{
    Componente* c = r.componente(nome);
    if (!c)
        throw ErroRelatorio(QStringLiteral("O relatório %1 não tem o componente %2").arg(r.nome, nome));
    return *c;
}
} // namespace

void QuebraNomes(Relatorio& r, const QStringList& componentes)
{
    for (const QString& nome : componentes)
        componenteDe(r, nome).quebraLinha = true;
}

void EncolheTextos(Relatorio& r, const QStringList& componentes, double minimo)
{
    for (const QString& nome : componentes)
        componenteDe(r, nome).tamanhoMinimo = minimo;
}

double MontaCabecalhoUnidade(Banda& banda, double y, double largura)
{
    // Each pair holds a code field and the name field printed beside it on the same line.
    const char* linhas[][2] = {{"PODER", "NOMEPODER"}, {"ORGAO", "NOMEORGAO"}, {"CODLO", "NOMEUNIDADE"}};
    for (int i = 0; i < 3; ++i) {
        // Codes are 22 wide at x 0, and names run from x 24 to `largura`. Lines are 4.2 apart, so
        // with y 10 the lines sit at 10, 14.2 and 18.4 and the height returned is 12.6.
        Componente& cod = banda.adicionaCampo(QStringLiteral("db%1").arg(QLatin1String(linhas[i][0])),
                                              QLatin1String(linhas[i][0]), 0, y + i * 4.2, 22, 4);
        cod.fonte = FonteRelatorio(8, true);
        cod.tamanhoMinimo = MenorFonteValor;
        Componente& nome = banda.adicionaCampo(QStringLiteral("db%1").arg(QLatin1String(linhas[i][1])),
                                               QLatin1String(linhas[i][1]), 24, y + i * 4.2, largura - 24, 4);
        nome.fonte = FonteRelatorio(8, true);
        nome.tamanhoMinimo = MenorFonteValor;
    }
    return 3 * 4.2;
}

QString PastaModelos()
{
    // Any Excecao while building the path yields an empty text, which VisualizaRelatorio treats as
    // having no template.
    try {
        return CaminhoPorCodigo(QStringLiteral("RTM"));
    } catch (const Excecao&) {
        return QString();
    }
}

void VisualizaRelatorio(Relatorio& r, const QString& nomeForm, const ClienteRelatorio& cliente,
                        const QString& mesRef)
{
    // The template is applied before PreencheCabecalho, so the client's name, the period and the
    // signatures overwrite any texts the template holds for those components.
    const QString pasta = PastaModelos();
    if (!pasta.isEmpty())
        r.aplicaModelo(pasta, nomeForm);
    PreencheCabecalho(r, cliente, mesRef);
    r.visualiza();
}

TFormExecucao::TFormExecucao(const Sessao& sessao, const QString& nomeForm, QWidget* parent, bool comProgresso,
                             const QString& aviso)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), m_sessao(sessao)
{
    setObjectName(nomeForm);
    setWindowTitle(nomeForm);
    // The dialog is 20 taller when it has a progress bar. That bar runs from 0 to 100, so callers
    // pass percentages.
    resize(400, comProgresso ? 120 : 100);
    auto* layout = new QVBoxLayout(this);
    SpeedButton1 = new QPushButton(QStringLiteral("Aguarde !!!"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFlat(true);
    QFont f = SpeedButton1->font();
    f.setBold(true);
    f.setPointSize(14);
    SpeedButton1->setFont(f);
    layout->addWidget(SpeedButton1);
    if (!aviso.isEmpty()) {
        auto* lbl = new QLabel(aviso, this);
        lbl->setAlignment(Qt::AlignCenter);
        layout->addWidget(lbl);
    }
    if (comProgresso) {
        ProgressBar1 = new QProgressBar(this);
        ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
        ProgressBar1->setRange(0, 100);
        layout->addWidget(ProgressBar1);
    }
    // The click calls the pure virtual SpeedButton1Click, so the subclass's report runs from here.
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    centraNaTela(this);
}

void TFormExecucao::avancaProgresso(int posicao)
{
    // Does nothing for a window built without progress, so reports may call it in either case.
    if (!ProgressBar1)
        return;
    ProgressBar1->setValue(posicao);
    // Repaints right away instead of waiting for the event loop to redraw.
    repaint();
}

} // namespace vivez
