#pragma once
// Lays a report out: walks its rows, breaks groups, accumulates sums and
// variables, builds every band for its row and places the result on pages.
// Internal to the report layer.
#include "platform/Dinheiro.h"
#include "platform/report/MedidorTexto.h"
#include "platform/report/Relatorio.h"

#include <unordered_map>
#include <vector>

namespace vivez {

// Items that move to another page together, y relative to the band top.
struct Bloco {
    double topo = 0;
    double base = 0;
    std::vector<ItemColocado> itens;
};

// A column of blocks inside a band: a stretching memo, a sub-report, what
// follows them, or the band's fixed components. Columns of one band break
// across pages each on its own.
struct Fluxo {
    std::vector<Bloco> blocos;
};

struct InstanciaBanda {
    const Banda* banda = nullptr;
    double altura = 0;       // whole height, as if the page had no end
    std::vector<Fluxo> fluxos;
    QColor fundo;
    bool vazia() const { return banda == nullptr; }
};

class Diagramador {
public:
    // `xBase` is the report's left edge on the paper, `largura` its width.
    Diagramador(Relatorio& relatorio, double xBase, double largura);

    Documento paginado();
    // A sub-report: its bands one under the other as blocks, y from 0.
    std::vector<Bloco> continuo();

private:
    struct Acumulador {
        Componente* componente = nullptr;
        int grupo = -1;          // reset when this group starts
        QString banda;           // or when this band prints
        int coluna = -1;
        double soma = 0;         // sums of numbers that are not amounts
        Dinheiro somaExata;      // the same sum kept exactly once an amount comes
        bool temDinheiro = false;
        bool exata = true;       // every value so far was an exact number
        qint64 contagem = 0;
        QVariant ultimo;
        QVariant valor;          // variables
    };

    // traversal
    void percorre();
    void abreGrupo(int nivel, int linha);
    void fechaGrupo(int nivel, int linha);
    int fimDoGrupo(int nivel, int linha) const;
    void acumula(int linha);
    static void soma(Acumulador& a, const QVariant& v);
    void reinicia(Acumulador& a);
    void preparaBanda(const Banda& banda, const Contexto& ctx);
    Contexto contexto(int linha) const;

    // bands
    InstanciaBanda constroi(Banda& banda, const Contexto& ctx);
    double mede(Banda& banda, int linha);
    // The group's height; measuring stops as soon as it passes `limite`.
    double medeGrupo(int nivel, int inicio, int fim, double limite);
    void coloca(Banda& banda, int linha);
    QString textoComponente(const Componente& c, const Contexto& ctx);
    QVariant valorAcumulado(const Componente& c) const;

    // pages
    void novaPagina();
    void finalizaPagina();
    // The shading of a band across the report's width.
    ItemColocado sombra(const QColor& cor, const QString& banda, double y, double altura) const;
    void colocaDireto(const InstanciaBanda& inst, double y);
    void colocaPaginado(InstanciaBanda inst, Banda& banda, int linha);
    double disponivel() const { return m_yFim - m_y; }

    Relatorio& m_rel;
    const FonteLinhas* m_dados;
    int m_nLinhas = 0;
    double m_xBase;
    double m_largura;
    bool m_continuo = false;

    std::vector<std::vector<QVariant>> m_chaves;   // per group level, per row
    std::vector<int> m_nivelQuebra;                // first level that breaks at a row
    std::vector<Acumulador> m_acumuladores;
    std::unordered_map<const Componente*, size_t> m_indiceAcumulador;

    int m_linhaAtual = -1;
    int m_indiceDetalhe = -1;
    std::vector<int> m_gruposAbertos;

    // paged output
    Documento m_doc;
    double m_y = 0;
    double m_yFim = 0;
    bool m_corpoVazio = true;     // nothing placed yet below the page header
    bool m_temDetalhe = false;    // a detail or group band already on this page
    int m_ultimaLinhaNaPagina = -1;

    // continuous output
    std::vector<Bloco> m_blocos;
    double m_yContinuo = 0;
    std::vector<size_t> m_inicioJunto;
};

} // namespace vivez
