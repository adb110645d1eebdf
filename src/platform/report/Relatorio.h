#pragma once
// Banded reports: a page header and footer, a title, nested groups with their
// header and footer, a detail band walked over the rows of a data source, a
// summary, and sub-reports inside bands. Components are addressed by name so
// that the form that owns a report can fill its labels and a template can
// move or restyle them.
//
// All positions and sizes are millimetres; x is measured from the left
// margin, y from the top of the band. Font sizes are points.
//
// A typical run:
//     Relatorio r("FrmAnexo_IV");
//     r.cabecalhoPagina.altura = 30;
//     r.cabecalhoPagina.adicionaRotulo("Nome", 0, 10, 120, 5);
//     r.detalhe.adicionaCampo("titco", "titco", 0, 0, 80, 4);
//     r.sumario.adicionaSoma("TotAnt", "AntCre", 80, 0, 30, 4, "#,0.00;-#,0.00");
//     r.defineDados(std::make_shared<TabelaMemoria>(...));
//     r.aplicaModelo(pastaModelos, "FrmAnexo_IV");
//     r.defineTexto("Nome", cliente);
//     r.visualiza();
#include "platform/Dinheiro.h"
#include "platform/Excecao.h"
#include "platform/report/Documento.h"
#include "platform/report/FonteLinhas.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class QWidget;

namespace vivez {

class ClientDataSet;
class Relatorio;

// A report asked for a component it does not have.
class ErroRelatorio : public Excecao {
public:
    using Excecao::Excecao;
};
class Banda;

// What a condition or a calculation sees: the row in hand, the page, the report.
class Contexto {
public:
    const Relatorio* relatorio = nullptr;
    const FonteLinhas* dados = nullptr;
    int linha = -1;          // row of `dados`; -1 when there is none
    int pagina = 0;          // page the band prints on; 0 inside a sub-report
    int indiceDetalhe = -1;  // detail rows printed so far, counting from 0

    QVariant valor(const QString& campo) const;   // null when no row or field
    double numero(const QString& campo) const;    // for ratios and percentages
    Dinheiro dinheiro(const QString& campo) const; // an amount, exact; 0 when null or no number
    QString texto(const QString& campo) const;
    bool nulo(const QString& campo) const { return valor(campo).isNull(); }
};

enum class TipoComponente {
    Rotulo,        // fixed text, set by code
    Campo,         // the value of a field of the current row
    Calculo,       // sum, count or last value over a group or the report
    Variavel,      // a value computed by code per row, reset at a band
    Memo,          // text that word-wraps and may stretch the band
    Linha,
    Retangulo,
    Imagem,
    NumeroPagina,  // "Página %1 de %2": %1 the page, %2 the page count
    SubRelatorio,  // a report of its own inside a band
};

enum class TipoCalculo { Soma, Contagem, Ultimo };

class Componente {
public:
    Componente(TipoComponente tipo, const QString& nome);
    ~Componente();
    Componente(const Componente&) = delete;
    Componente& operator=(const Componente&) = delete;

    TipoComponente tipo;
    QString nome;
    QRectF area;                 // mm: x from the left margin (or sub-report), y from the band top
    FonteTexto fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;

    bool visivel = true;
    bool somentePrimeiraPagina = false;
    std::function<bool(const Contexto&)> visivelSe;   // per row or per page

    QString texto;               // label, memo or page-number text
    QString campo;               // field of the data source (Campo, Calculo, Memo)
    QString mascara;             // number or date mask
    bool nuloComoZero = false;   // print null as a zero amount
    bool brancoSeZero = false;   // print zero as blank
    bool recorta = true;         // field texts: cut what does not fit the width
    double tamanhoMinimo = 0;    // label or field texts: shrink the font down to this size (points) to fit
    // Memo, or a field: word-wrap to the width. A field grows downwards, and a
    // left-aligned one whose text opens with blanks (an indented name) starts
    // its later lines under its first word; a memo's paragraph indent is its
    // first line's only.
    bool quebraLinha = false;
    bool estica = false;         // memo: grow downwards with the text
    int digitosPagina = 1;       // page number: page and count zero-padded to this many digits
    QString abaixoDe;            // placed under this component of the band, moving with it

    // Calculo: the field (or `expressao`) accumulated over the rows; reset at the
    // start of the group or at the band named in `reiniciaEm` (by default the
    // group whose header or footer holds it, else never).
    TipoCalculo calculo = TipoCalculo::Soma;
    std::function<QVariant(const Contexto&)> expressao;
    QString reiniciaEm;

    // Variavel: `aoCalcular` changes the value for each row walked (or, with
    // `calculaAoImprimir`, each time its band prints); reset to `valorInicial`
    // as `reiniciaEm` says.
    std::function<void(const Contexto&, QVariant& valor)> aoCalcular;
    bool calculaAoImprimir = false;
    QVariant valorInicial;

    // Last word on the printed text of a label, field, calculation or variable.
    std::function<void(const Contexto&, QString& texto)> aoObterTexto;

    // Lines, rectangles, shading.
    double espessura = 0.75;     // pen width in points; 0: no border
    QColor corLinha = Qt::black;
    QColor corFundo;             // invalid: not filled
    bool vertical = false;       // a line along the left edge instead of the top

    QImage imagem;
    bool manterProporcao = true;

    Relatorio* subRelatorio() const { return m_sub.get(); }

private:
    friend class Banda;
    std::unique_ptr<Relatorio> m_sub;
};

enum class TipoBanda { Titulo, CabecalhoPagina, CabecalhoGrupo, Detalhe, RodapeGrupo, Sumario, RodapePagina };

class Banda {
public:
    Banda(TipoBanda tipo, const QString& nome, double altura = 0);
    Banda(const Banda&) = delete;
    Banda& operator=(const Banda&) = delete;

    TipoBanda tipo;
    QString nome;
    double altura;
    bool visivel = true;
    QColor corFundo;             // shaded band
    QColor corAlternada;         // detail: shading of every second row
    // Called before the band prints for a row; may change the band and its
    // components. Also called when a group kept together is measured, so it
    // may run more than once for a row and should only set the band up.
    std::function<void(Banda&, const Contexto&)> antesDeImprimir;

    Componente& adiciona(TipoComponente tipo, const QString& nome, double x, double y, double larg, double alt);
    Componente& adicionaRotulo(const QString& nome, double x, double y, double larg, double alt,
                               const QString& texto = QString());
    Componente& adicionaCampo(const QString& nome, const QString& campo, double x, double y, double larg,
                              double alt, const QString& mascara = QString());
    Componente& adicionaSoma(const QString& nome, const QString& campo, double x, double y, double larg,
                             double alt, const QString& mascara = QString());
    Componente& adicionaContagem(const QString& nome, double x, double y, double larg, double alt,
                                 const QString& mascara = QString());
    Componente& adicionaVariavel(const QString& nome, double x, double y, double larg, double alt,
                                 std::function<void(const Contexto&, QVariant&)> calcula,
                                 const QString& mascara = QString());
    Componente& adicionaMemo(const QString& nome, double x, double y, double larg, double alt,
                             const QString& texto = QString());
    Componente& adicionaLinha(const QString& nome, double x, double y, double larg, double alt = 0);
    Componente& adicionaRetangulo(const QString& nome, double x, double y, double larg, double alt);
    Componente& adicionaImagem(const QString& nome, double x, double y, double larg, double alt,
                               const QImage& imagem);
    Componente& adicionaNumeroPagina(const QString& nome, double x, double y, double larg, double alt,
                                     const QString& formato = QStringLiteral("Página %1 de %2"));
    // A sub-report printed inside this band over `larg`: several side by side
    // paginate together and the band grows with the longest; one with
    // `abaixoDe` set follows the named one.
    Relatorio& adicionaSubRelatorio(const QString& nome, double x, double y, double larg, double alt = 0);

    Componente* componente(const QString& nome) const;
    const std::vector<std::unique_ptr<Componente>>& componentes() const { return m_componentes; }

private:
    std::vector<std::unique_ptr<Componente>> m_componentes;
};

class Grupo {
public:
    explicit Grupo(const QString& nome);
    QString nome;
    QString campo;                                      // break when this field changes
    std::function<QVariant(const Contexto&)> expressao; // or when this value changes
    bool mantemJunto = false;          // start on a new page when the group does not fit
    bool reimprimeCabecalho = true;    // reprint the header on following pages
    bool novaPagina = false;           // every group on a page of its own
    Banda cabecalho;
    Banda rodape;
};

enum class Papel { A4, Carta };
enum class Orientacao { Retrato, Paisagem };

struct Margens {
    double esquerda = 10, topo = 10, direita = 10, base = 10;
};

// Where previews go instead of the screen: every preview is written as a PDF
// into `pasta`, and `aviso` is told the file's full path. Set by the test
// driver; empty `pasta` shows previews again.
using AvisoVisualizacao = std::function<void(const QString& arquivo)>;
// The same, told the laid-out document too (to look for cut texts).
using AvisoDocumento = std::function<void(const QString& arquivo, const Documento& documento)>;

class Relatorio {
public:
    explicit Relatorio(const QString& nome = QString());
    ~Relatorio();
    Relatorio(const Relatorio&) = delete;
    Relatorio& operator=(const Relatorio&) = delete;

    QString nome;                      // also the default name of exported files
    QString tituloJanela;              // caption of the preview window
    Papel papel = Papel::A4;
    Orientacao orientacao = Orientacao::Retrato;
    Margens margens;

    Banda titulo;
    Banda cabecalhoPagina;
    Banda detalhe;
    Banda sumario;
    Banda rodapePagina;

    // Without a data source the detail band prints once; with an empty one, never.
    void defineDados(std::shared_ptr<const FonteLinhas> dados) { m_dados = std::move(dados); }
    // The records of an open client dataset, which must outlive the layout.
    void defineDados(const ClientDataSet& dataset);
    const FonteLinhas* dados() const { return m_dados.get(); }

    Grupo& adicionaGrupo(const QString& nome, const QString& campo = QString());
    const std::vector<std::unique_ptr<Grupo>>& grupos() const { return m_grupos; }
    Grupo* grupo(const QString& nome) const;

    // Components and bands by name, whatever the case, sub-reports included.
    Componente* componente(const QString& nome) const;
    Banda* banda(const QString& nome);
    std::vector<Banda*> bandas();
    std::vector<const Banda*> bandas() const;
    // Throw ErroRelatorio when the component does not exist.
    void defineTexto(const QString& nome, const QString& texto);
    void defineVisivel(const QString& nome, bool visivel);

    QSizeF tamanhoPapel() const;       // mm, orientation applied
    double larguraUtil() const;        // between the side margins

    // Looks in `pasta` for "VIVEZ_" + nomeForm + ".RTM" in any letter case and,
    // when there is one, applies it over the built-in layout. No file: the
    // built-in layout, silently. Returns true when a template was applied.
    // Defined with the templates (ModeloRelatorio.cpp).
    bool aplicaModelo(const QString& pasta, const QString& nomeForm);

    // What the report turns into, defined over the layout and the painting
    // (SaidaRelatorio.cpp), which the model does not depend on. Band events
    // and variables run during these, so they are not const.
    Documento prepara();               // lays the report out without showing it
    void visualiza(QWidget* pai = nullptr);   // modal, maximized, 100 %
    bool imprime(QPrinter& impressora);
    bool exportaPdf(const QString& arquivo);

    static void defineDestinoVisualizacao(const QString& pasta, AvisoVisualizacao aviso = {});
    static void defineDestinoVisualizacao(const QString& pasta, AvisoDocumento aviso);
    static QString destinoVisualizacao();

private:
    std::shared_ptr<const FonteLinhas> m_dados;
    std::vector<std::unique_ptr<Grupo>> m_grupos;
};

QSizeF TamanhoPapel(Papel papel, Orientacao orientacao);

} // namespace vivez
