#pragma once
// What every report of the annex menus shares: the client's lines of the
// heading and the signature block, the common heading and signature layout,
// the period as the menus hand it over, the template and the preview, and
// the small run window whose button runs the report.
//
// Figures are worked out in exact amounts (Dinheiro) by classes without
// widgets; `ValorRelatorio` is the one place where an amount is handed to the
// report layer.
#include "data/Sessao.h"
#include "platform/Dinheiro.h"
#include "platform/Meses.h"
#include "platform/report/Relatorio.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QVariant>
#include <memory>

class QProgressBar;
class QPushButton;

namespace vivez {

class Conexao;

inline const QString MascaraValor = QStringLiteral("#,0.00;-#,0.00");

// The client record's lines that the reports print.
struct ClienteRelatorio {
    QString nome;          // CLNT1
    int ano = 0;           // MEXER
    QString nome1, cargo1; // CONN / CON: accountant
    QString nome2, cargo2; // PREN / PRE: head of the body
    QString nome3, cargo3; // TESN / TES: treasurer
    QString cidade;        // CID

    static ClienteRelatorio le(Conexao* conexao);
};

// An amount as the report layer prints and sums it.
QVariant ValorRelatorio(Dinheiro valor);
// An amount through a number mask ("#,0.00;-#,0.00").
QString TextoValor(Dinheiro valor, const QString& mascara = MascaraValor);

// "dd.mm.yyyy" (the menus' period texts) as a date; null when not a date.
QDate DataDoPeriodo(const QString& texto);
// The same, for a report that cannot run without it: a text that is no
// date raises ErroConversao ("'dd/mm/yyyy' não é uma data válida").
QDate DataDoPeriodoObrigatoria(const QString& texto);
// "dd.mm.yyyy" of a date.
QString TextoDoPeriodo(const QDate& data);
// The heading's period: "dd/mm/yyyy até dd/mm/yyyy".
QString MesRefPeriodo(const QString& inicio, const QString& fim);
// "Janeiro/2013".
QString MesRefMes(int mes, int ano);

// A font of `tamanho` points, bold when told.
FonteTexto FonteRelatorio(double tamanho, bool negrito = false);
// A fixed text of the band in that font and alignment.
Componente& RotuloFormatado(Banda& banda, const QString& nome, double x, double y, double largura, double altura,
                            const QString& texto, double tamanho, bool negrito, Alinhamento alinhamento);

// A report of the annex menus: `nome` (the form's, which names its template),
// the annex as the preview's title, the orientation, and the common heading
// (MontaCabecalhoAnexo), whose height is the page header's `altura`.
std::unique_ptr<Relatorio> NovoRelatorioAnexo(const QString& nome, const QString& anexo, const QString& titulo,
                                              Orientacao orientacao = Orientacao::Retrato);

// The common heading in the page header: "ESTADO DE PERNAMBUCO", "TRIBUNAL
// DE CONTAS", the entity (`Nome`), the title (`Titulo`), the annex number
// (`lblAnexo`, empty for none), the page number and count (`lblPagina`) and
// the period below them (`MesRef`). Returns the height used.
double MontaCabecalhoAnexo(Relatorio& r, const QString& titulo, const QString& anexo);
// The signature block from `y` in `banda`: three rules with a name and a
// title under each, head of the body on the left (`nome2`, `cargo2`),
// treasurer in the middle (`nome3`, `cargo3`), accountant on the right
// (`nome1`, `cargo1`). Returns the height used. `ordem` names the pairs left
// to right over the width from `x0`.
double MontaAssinaturas(Banda& banda, double y, double largura, const QList<int>& ordem = {2, 3, 1}, double x0 = 0);
// The footer line naming the software house (`lblSoftware`).
void MontaRodapeSoftware(Relatorio& r);
// Fills `Nome`, `MesRef` and, when the report has them, the signatures.
void PreencheCabecalho(Relatorio& r, const ClienteRelatorio& cliente, const QString& mesRef);

// Column headings: one label a column of the page header.
struct TituloColuna {
    QString nome;
    QString texto;
    double x;
    double y;
    double largura;
    Alinhamento alinhamento = Alinhamento::Centro;
};
void MontaTitulos(Banda& banda, const QList<TituloColuna>& titulos, double altura = 4);
// The column headings of two lines below the common heading (from `y`), the
// rule under them (`linTitulos`) and the page header's height.
void MontaTitulosAnexo(Relatorio& r, double y, const QList<TituloColuna>& titulos);

// The smallest size (points) an amount shrinks to so that it prints whole.
inline constexpr double MenorFonteValor = 5;
// An amount field of the row, right-aligned ("#,0.00;-#,0.00" unless told).
Componente& CampoValor(Banda& banda, const QString& nome, const QString& campo, double x, double y, double largura,
                       const QString& mascara = MascaraValor);
// An amount field of the row at the band's font, right-aligned.
Componente& ValorDaLinha(Banda& banda, const QString& nome, const QString& campo, double x, double y, double largura,
                         const QString& mascara = MascaraValor);
// An amount worked out by the builder (a column's total), bold and right-aligned.
Componente& TotalDaColuna(Banda& banda, const QString& nome, Dinheiro valor, double x, double y, double largura,
                          const QString& mascara = MascaraValor);
// The sum of an amount field over the group that holds it (or the report),
// right-aligned and bold.
Componente& SomaValor(Banda& banda, const QString& nome, const QString& campo, double x, double y, double largura,
                      const QString& mascara = MascaraValor);
// Fields whose whole text must print: names word-wrap inside their column
// (the band grows with them), codes and amounts shrink down to `minimo`
// points to fit it. Throws ErroRelatorio for a component the report lacks.
void QuebraNomes(Relatorio& r, const QStringList& componentes);
void EncolheTextos(Relatorio& r, const QStringList& componentes, double minimo = MenorFonteValor);
// The budget unit's heading of a group: the fields PODER and NOMEPODER,
// ORGAO and NOMEORGAO, CODLO and NOMEUNIDADE on three lines from `y`, codes
// at the left and names after them. Returns the height used.
double MontaCabecalhoUnidade(Banda& banda, double y, double largura);

// The template "VIVEZ_" + form + ".RTM" of the templates folder, when there
// is one, then the heading and signatures (they win over the template's
// texts), then the preview (modal; the test driver writes it as PDF).
void VisualizaRelatorio(Relatorio& r, const QString& nomeForm, const ClienteRelatorio& cliente,
                        const QString& mesRef);
// The templates folder (path code "RTM"); empty when it cannot be built.
QString PastaModelos();

// The run window of a report: a small borderless window whose button
// `SpeedButton1` ("Aguarde !!!") runs the whole report; the menu shows it,
// clicks the button and frees it. `DTAINICIO`/`DTAFIM` ("dd.mm.yyyy") and
// `Tag` (the month) are set by the menu; the report reads the session's
// databases.
class TFormExecucao : public QDialog {
    Q_OBJECT
public:
    TFormExecucao(const Sessao& sessao, const QString& nomeForm, QWidget* parent, bool comProgresso = false,
                  const QString& aviso = QString());

    QString DTAINICIO;
    QString DTAFIM;
    int Tag = 0;

    QPushButton* SpeedButton1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // Runs the report (the click on SpeedButton1).
    virtual void SpeedButton1Click() = 0;

protected:
    void avancaProgresso(int posicao);
    // The fiscal year's database.
    Conexao* conexao() const { return &m_sessao.conexao(); }

    Sessao m_sessao;
};

} // namespace vivez
