#pragma once
// A court code list read for checking stored codes: the relation forms show a
// stored court code as valid when its digits are a CODIGO of the list, and
// their footers show the description of that code.
#include <QMap>
#include <QPair>
#include <QList>
#include <QString>

namespace vivez {

class ListaCodigos {
public:
    // Reads a list file (CODIGO, DESCRICAO; values trimmed). When the file is
    // missing returns false and the list counts as not loaded. A file that is
    // not a data packet raises ErroDataSet.
    bool Carrega(const QString& caminho);
    // Replaces the rows (tests, and the loader).
    void Define(const QList<QPair<QString, QString>>& linhas);
    void Esquece();

    bool Carregada() const { return m_carregada; }
    int Tamanho() const { return int(m_codigos.size()); }

    // Whether the digits of `codigo` are a CODIGO of the list.
    bool Contem(const QString& codigo) const;
    // The description of the code whose digits are those of `codigo`; empty when none.
    QString Descricao(const QString& codigo) const;
    // The lowest CODIGO (in text order) that begins with `prefixo`, compared
    // with case; empty when none.
    QString PrimeiroComPrefixo(const QString& prefixo) const;

private:
    QMap<QString, QString> m_codigos;   // CODIGO -> DESCRICAO, in CODIGO order
    bool m_carregada = false;
};

// Whether a stored court code is shown as valid: not blank and, once its list
// is loaded, one of its codes by the digits.
bool CodigoValidoNaLista(const QString& codigo, const ListaCodigos& lista);

// The colour (blue-green-red integer) of a cell of a relation grid: rows
// striped by record number (0-based `linha`), a selected or focused cell in
// the selection colour, the code cell of a row whose code is invalid in the
// invalid colour, and any selected cell of such a row in red when
// `vermelhoNaSelecao`.
int CorCelulaRelacao(int linha, bool selecionado, bool celulaDoCodigo, bool codigoValido,
                     bool vermelhoNaSelecao = true);

inline constexpr int CorCodigoInvalido = 8421631;
inline constexpr int CorSelecaoInvalida = 255;

} // namespace vivez
