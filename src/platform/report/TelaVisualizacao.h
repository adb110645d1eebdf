#pragma once
// The print preview: one page at a time at 100 % (or another zoom), with page
// navigation, printing, and saving as PDF (or as text).
#include "platform/report/Documento.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace vivez {

class FolhaVisualizacao;

class TelaVisualizacao : public QDialog {
    Q_OBJECT
public:
    explicit TelaVisualizacao(Documento documento, QWidget* pai = nullptr);
    ~TelaVisualizacao() override;

    const Documento& documento() const { return m_doc; }
    int paginaAtual() const { return m_pagina; }   // from 0
    void mostraPagina(int pagina);
    double zoom() const;

    // Saves as "Salvar como..." would, without asking for a name: a PDF, or
    // the placed texts for a name ending in .csv or .txt.
    bool salva(const QString& arquivo, QString* erro = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void imprime();
    void salvaPerguntando();
    void aplicaZoom();

    Documento m_doc;
    int m_pagina = 0;
    FolhaVisualizacao* m_folha = nullptr;
    QScrollArea* m_rolagem = nullptr;
    QLabel* m_lblPagina = nullptr;
    QComboBox* m_cboZoom = nullptr;
    QPushButton* m_btnPrimeira = nullptr;
    QPushButton* m_btnAnterior = nullptr;
    QPushButton* m_btnProxima = nullptr;
    QPushButton* m_btnUltima = nullptr;
};

} // namespace vivez
