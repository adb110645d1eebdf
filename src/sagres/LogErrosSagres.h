#pragma once
// The error log of a SAGRES run, the client dataset cdsXML_Erros: one row per
// kind of record and key, whatever the case of either; the first entry's texts
// stay. The rows live in the dataset (which the work area shows and saves as
// LOG_ERROS.XML); a hash of the keys answers whether a row exists.
#include "platform/ClientDataSet.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

namespace vivez {

struct LinhaLogErros {
    int SEQ = 0;
    QString STATUS;    // always "E"
    QString TIPO;      // kind of record in error
    QString ID;        // key of the row, may be empty
    QString ERRO;      // what is wrong
    QString SOLUCAO;   // what to do
    QString CORRIGIR;  // the first 250 characters of SOLUCAO (shown in the grid)
};

class LogErrosSagres : public QObject {
    Q_OBJECT
public:
    static constexpr int TamanhoTIPO = 60;
    static constexpr int TamanhoID = 60;
    static constexpr int TamanhoERRO = 256;
    static constexpr int TamanhoCORRIGIR = 250;

    // Opens an empty log.
    explicit LogErrosSagres(QObject* parent = nullptr);

    // Adds a row unless one with the same TIPO and ID (case aside) exists.
    // Returns true when the row was added; then HouveErro() is true.
    bool ESCREVE_ERRO(int SEQ, const QString& TIPO, const QString& ID,
                      const QString& Erro, const QString& Solucao);

    // The dataset: SEQ, STATUS, TIPO, ID, ERRO, SOLUCAO and the calculated CORRIGIR.
    ClientDataSet& cdsXML_Erros() { return m_cds; }

    QList<LinhaLogErros> linhas() const;   // in the order they were added
    int quantidade() const { return int(m_chaves.size()); }
    bool contem(const QString& TIPO, const QString& ID) const;

    // HouveErro: set by every added row; the run clears it at its start
    // (and files 8 to 10 may clear it again).
    bool HouveErro() const { return m_houveErro; }
    void defineHouveErro(bool v) { m_houveErro = v; }

    // Closes the dataset (a caller that gave it a FileName gets its rows
    // saved there), rebuilds its fields and opens it empty; HouveErro cleared.
    void recria();

signals:
    void linhaAcrescentada(int indice);   // the work area opens its error pane
    void recriado();

private:
    static QString chave(const QString& tipo, const QString& id);
    void defineCampos();

    ClientDataSet m_cds;
    QHash<QString, int> m_chaves;
    bool m_houveErro = false;
};

} // namespace vivez
